# The version of the generated program text: a number that follows every file the text is made
# from, so that a build folder written by a compiler whose generator, runtime or command library
# differed is rebuilt, and one written by an equal compiler is not.
#
# Included by CMake, it defines codegen_version_inputs. Run as a script, it writes the header:
#   cmake -DROOT=<source folder> -DOUTPUT=<header> -P CodegenVersion.cmake
# The header is rewritten only when its text changes, so a build recompiles nothing else.

# The files, relative to root and sorted: the generator and the program runtime it pastes in (with
# the layout engine the runtime carries), its skeletons, the built-in command list and the library
# modules (descriptions and runtimes), the library code that assembles runtimes and bindings from
# them, and the build steps that edit the generated text (debug stops, text preparation).
function(codegen_version_inputs root out)
  file(GLOB_RECURSE files RELATIVE ${root} LIST_DIRECTORIES false
    ${root}/codegen/*.cpp ${root}/codegen/*.h ${root}/codegen/*.inc ${root}/codegen/*.in ${root}/codegen/*.qrc
    ${root}/flexbox/FlexLayout.h ${root}/flexbox/FlexLayout.cpp
    ${root}/resources/commands/* ${root}/resources/stdlib/*
    ${root}/library/Stdlib*.cpp ${root}/library/Stdlib*.h ${root}/library/BuiltinCommandCatalogue.*
    ${root}/compiler/DebugBreakpoints.* ${root}/compiler/ProgramText.*)
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT ROOT OR NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -DOUTPUT=<header> -P CodegenVersion.cmake")
  endif()
  codegen_version_inputs(${ROOT} inputs)
  # Each file's name and content hash, so a renamed file counts as a change too.
  set(summary "")
  foreach(file ${inputs})
    file(SHA256 ${ROOT}/${file} hash)
    string(APPEND summary "${file} ${hash}\n")
  endforeach()
  string(SHA256 hash "${summary}")
  # Fifteen hexadecimal digits: a positive number that a 64-bit integer holds.
  string(SUBSTRING ${hash} 0 15 digits)
  math(EXPR version "0x${digits}" OUTPUT_FORMAT DECIMAL)
  string(CONCAT text "#pragma once\n\n// Written by compiler/CodegenVersion.cmake from the files the program text is made of.\n"
         "namespace BuildCache {\nconstexpr long long CodegenVersion = ${version}LL;\n}\n")
  if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
  endif()
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${OUTPUT} "${text}")
  endif()
endif()
