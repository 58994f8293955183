# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DPYTHON=<python> -DSOURCE=<dir> -DCOMPILER=<c++> -DFLAGS=<flag;...> -DWORK=<dir>
#       -P examples.cmake
#
# The C++ examples of README.md and REFERENCE.md (every block marked `cpp`,
# read by tests/documents/blocks.py as each stands; a declaration shown as
# a synopsis is marked `c++`, and compiled by none) must compile as written, each
# a program of its own, against the sources' include/, by COMPILER with
# FLAGS (C++20 and the project's warnings, as errors): a reader who copies
# one gets no error and no warning. Each that is a whole program (it has a
# main()) then runs, without arguments, and must end with status 0,
# printing what its comment `// prints: ...` says, where it has one; a
# fragment is compiled alone. A block that imports the module
# subtypes is built as its CMake block says, by documents.module_example
# (module_example.cmake), not here.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
set(count 0)
foreach(document IN ITEMS README.md REFERENCE.md)
  file(MAKE_DIRECTORY "${WORK}/${document}")
  run_or_fail("read the examples of ${document}" OUTPUT examples WORKING_DIRECTORY "${SOURCE}"
    COMMAND "${PYTHON}" tests/documents/blocks.py write ${document} cpp "${WORK}/${document}")
  string(STRIP "${examples}" examples)
  string(REPLACE "\n" ";" examples "${examples}")
  if(NOT examples)
    message(FATAL_ERROR "${document} has no C++ example (a block marked cpp)")
  endif()
  foreach(example IN LISTS examples)
    get_filename_component(line "${example}" NAME_WE)
    file(STRINGS "${example}" import REGEX "^import ")
    if(import)
      continue()
    endif()
    math(EXPR count "${count} + 1")
    file(STRINGS "${example}" program REGEX "^int main[(]")
    set(only_compile -c)
    if(program)
      set(only_compile "")
    endif()
    execute_process(
      COMMAND "${COMPILER}" ${FLAGS} -x c++ -I "${SOURCE}/include" ${only_compile} "${example}"
        -o "${example}.run"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0 OR NOT output STREQUAL "")
      problem("${document}: the example at line ${line}:\n${output}")
      continue()
    elseif(NOT program)
      continue()
    endif()
    execute_process(COMMAND "${example}.run" RESULT_VARIABLE status OUTPUT_VARIABLE printed
      ERROR_VARIABLE errors)
    file(STRINGS "${example}" says REGEX "// prints: ")
    if(NOT status EQUAL 0)
      problem("${document}: the example at line ${line} ended with status ${status}:\n${printed}${errors}")
    elseif(says)
      string(REGEX REPLACE ".*// prints: " "" says "${says}")
      if(NOT printed STREQUAL "${says}\n")
        problem("${document}: the example at line ${line} printed `${printed}`, not `${says}`, as it says")
      endif()
    endif()
  endforeach()
endforeach()
fail_on_problems("the documents' C++ examples do not compile and run as written, without a word:")
message(STATUS "README.md's and REFERENCE.md's ${count} C++ examples that include the headers compile without a word, and run as they say")
