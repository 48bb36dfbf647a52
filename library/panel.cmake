# The command-library panel: a widget, so it stays out of the Core-only nqlibrary. Its search
# matches Chinese names by pinyin initials (nqpinyin); the command list and the built-in modules
# come from the resources.
add_library(nqlibrarypanel STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CommandLibrary.h
  ${CMAKE_CURRENT_SOURCE_DIR}/CommandLibrary.cpp
)
target_include_directories(nqlibrarypanel PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(nqlibrarypanel PUBLIC nqlibrary nqpinyin Qt5::Widgets PRIVATE nqresources)
