# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DCOMPILER=<c++> -DFLAGS=<flags> -DINCLUDE=<include folder> -DWORK=<dir>
#       -P each_header.cmake
#
# Every header a development package installs in INCLUDE/subtypes/, found
# there as the package put it, compiles on its own, as the first and only
# line of a file a program includes it in (twice, so that its guard is
# tried too), by COMPILER with FLAGS and nothing but INCLUDE on the search
# path: none may lean on another being included first, and none may fail.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB headers RELATIVE "${INCLUDE}" "${INCLUDE}/subtypes/*")
if(NOT headers)
  message(FATAL_ERROR "${INCLUDE}/subtypes/ holds no header")
endif()
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER "${header}" name)
  file(WRITE "${WORK}/${name}.cpp" "#include <${header}>\n#include <${header}>\n")
  execute_process(COMMAND "${COMPILER}" ${FLAGS} "-I${INCLUDE}" -fsyntax-only "${WORK}/${name}.cpp"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    problem("<${header}> does not compile on its own without a word:\n${output}")
  endif()
endforeach()
list(LENGTH headers count)
fail_on_problems("of the ${count} headers the package installs:")
message(STATUS "each of the ${count} headers the package installs compiles on its own: ${headers}")
