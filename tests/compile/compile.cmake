# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DCOMMANDS=<compile_commands.json> -DSOURCE=<file> -DWORK=<dir> -DSTORES=<code>
#       -DEXPECT=compiles|refused [-DPATTERNS=<regex;...>] [-DMAX_LINES=<n>]
#       -P compile.cmake
#
# Compiles SOURCE, the probe that holds STORES, with the command that the
# build's compile commands COMMANDS give for it: the program's own
# settings (its standard, include folders, definitions, options and
# warnings), every warning an error, its object written into WORK.
#   - A case that compiles must do so without a word: no error, no warning.
#   - A refused case must fail with a diagnostic that matches every pattern
#     (so that a typo or a missing header cannot pass for the refusal) and,
#     with MAX_LINES, takes at most that many lines.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

get_filename_component(object "${SOURCE}" NAME_WE)
compile_command(command "${COMMANDS}" "${SOURCE}" "${WORK}/${object}.o")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C ${command}
  WORKING_DIRECTORY "${command_DIRECTORY}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE diagnostic
  ERROR_VARIABLE diagnostic)

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0 OR NOT diagnostic STREQUAL "")
    message(FATAL_ERROR "`${STORES}` should compile without a word:\n${diagnostic}")
  endif()
  message(STATUS "`${STORES}` compiles")
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "`${STORES}` compiled but should be refused")
endif()
foreach(pattern IN LISTS PATTERNS)
  if(NOT diagnostic MATCHES "${pattern}")
    problem("the diagnostic lacks `${pattern}`")
  endif()
endforeach()
if(MAX_LINES)
  string(REGEX MATCHALL "\n" newlines "${diagnostic}")
  list(LENGTH newlines lines)
  if(lines GREATER MAX_LINES)
    problem("the diagnostic takes ${lines} lines, more than ${MAX_LINES}")
  endif()
endif()
fail_on_problems("`${STORES}` was refused, but:" "${diagnostic}")
message(STATUS "`${STORES}` was refused as expected:\n${diagnostic}")
