# Runs the version script on a small source tree, changes one file at a time and checks whether
# the version changed: a change to the generator, the runtime or the command list changes it, a
# change anywhere else does not, and an unchanged tree leaves the header as it was.
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/tree)
set(header ${WORK}/CodegenVersion.h)
foreach(file codegen/CodeGenerator.cpp codegen/runtime/text.cpp codegen/runtime/windowproc.inc
             resources/commands/builtin_commands.json resources/stdlib/encoding/runtime.cpp
             library/StdlibRuntime.cpp compiler/DebugBreakpoints.cpp compiler/CompilerRun.cpp
             editor/CodeEditor.cpp)
  file(WRITE ${root}/${file} "// ${file}\n")
endforeach()

function(version_of out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DOUTPUT=${header} -P ${SCRIPT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the version script failed: ${status}")
  endif()
  file(READ ${header} text)
  if(NOT text MATCHES "constexpr long long CodegenVersion = ([0-9]+)LL;")
    message(FATAL_ERROR "no decimal version in the header:\n${text}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

version_of(first)
file(TIMESTAMP ${header} written "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
version_of(again)
file(TIMESTAMP ${header} rewritten "%s")
if(NOT again STREQUAL first OR NOT written STREQUAL rewritten)
  message(FATAL_ERROR "an unchanged tree changed the version (${first}, ${again}) or rewrote the header")
endif()

# file, whether a change of it must change the version
set(cases codegen/CodeGenerator.cpp=yes codegen/runtime/text.cpp=yes codegen/runtime/windowproc.inc=yes
          resources/commands/builtin_commands.json=yes resources/stdlib/encoding/runtime.cpp=yes
          library/StdlibRuntime.cpp=yes compiler/DebugBreakpoints.cpp=yes
          compiler/CompilerRun.cpp=no editor/CodeEditor.cpp=no)
set(current ${first})
foreach(case ${cases})
  string(REPLACE "=" ";" parts ${case})
  list(GET parts 0 file)
  list(GET parts 1 changes)
  file(APPEND ${root}/${file} "// changed\n")
  version_of(next)
  if(changes AND next STREQUAL current)
    message(FATAL_ERROR "a change of ${file} kept the version ${current}")
  elseif(NOT changes AND NOT next STREQUAL current)
    message(FATAL_ERROR "a change of ${file} changed the version from ${current} to ${next}")
  endif()
  set(current ${next})
endforeach()

# A new file among the runtime's is a change too.
file(WRITE ${root}/codegen/runtime/new.cpp "// new\n")
version_of(next)
if(next STREQUAL current)
  message(FATAL_ERROR "a new runtime file kept the version")
endif()
message(STATUS "codegen version: ${first} ... ${next}")
