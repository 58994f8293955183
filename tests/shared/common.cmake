# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# What every check script does, included by each of them:
#
# run_or_fail(<what> [OUTPUT <variable>] [WORKING_DIRECTORY <dir>] [INPUT_FILE <file>]
#             COMMAND <command>...)
#   Runs the command and fails, naming <what> and showing all it printed,
#   unless it ends with status 0. With OUTPUT, puts what it printed (standard
#   output and error together) in <variable>.
#
# run_windows_program(<status variable> <output variable> [ERRORS <variable>]
#                     [WORKING_DIRECTORY <dir>] COMMAND <command>...)
#   Runs a program under Wine and puts its status and its standard output,
#   stripped, in the two variables, and with ERRORS its standard error in
#   that one; without ERRORS, standard error is part of the output. Each
#   stream goes through a file, not a pipe: the first program run in a Wine
#   prefix starts its wineserver, which keeps what it inherited open a while
#   after the program ends, and a pipe would stay open with it.
#
# compile_command(<variable> <compile_commands.json> <source> <output>)
#   Puts in <variable> the command, a list of words, that the build's
#   compile commands give for <source>, writing <output> in place of the
#   file it names after -o, and in <variable>_DIRECTORY the folder it runs
#   in. Fails unless there is exactly one such command.
#
# copy_sources(<source folder> <destination>)
#   Copies the files of the sources, as scripts/sources.sh lists them, into
#   <destination>.
#
# compare_builds(<what> <first file> <second file> <report variable>)
#   Notes a problem unless the file of the second build (which may be
#   missing) has the same bytes as the first's, and appends the first's
#   checksum and <what> to the text in <report variable>.
#
# problem(<text>)
#   Notes one thing wrong, and goes on checking.
# fail_on_problems(<heading> [<details>])
#   Fails naming every problem noted, under <heading> and followed by
#   <details>, if there is any.
cmake_minimum_required(VERSION 3.25)

function(run_or_fail what)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "OUTPUT;WORKING_DIRECTORY;INPUT_FILE" "COMMAND")
  set(options)
  if(run_WORKING_DIRECTORY)
    list(APPEND options WORKING_DIRECTORY "${run_WORKING_DIRECTORY}")
  endif()
  if(run_INPUT_FILE)
    list(APPEND options INPUT_FILE "${run_INPUT_FILE}")
  endif()
  execute_process(COMMAND ${run_COMMAND} ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot ${what} (status ${status}):\n${log}")
  endif()
  if(run_OUTPUT)
    set(${run_OUTPUT} "${log}" PARENT_SCOPE)
  endif()
endfunction()

function(run_windows_program status_variable output_variable)
  cmake_parse_arguments(PARSE_ARGV 2 run "" "ERRORS;WORKING_DIRECTORY" "COMMAND")
  if(NOT run_WORKING_DIRECTORY)
    set(run_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  string(RANDOM LENGTH 12 serial)
  set(output_file "${run_WORKING_DIRECTORY}/.output-${serial}")
  set(error_file "${output_file}")
  set(streams output)
  if(run_ERRORS)
    set(error_file "${run_WORKING_DIRECTORY}/.errors-${serial}")
    list(APPEND streams error)
  endif()
  execute_process(COMMAND ${run_COMMAND} WORKING_DIRECTORY "${run_WORKING_DIRECTORY}"
    RESULT_VARIABLE status OUTPUT_FILE "${output_file}" ERROR_FILE "${error_file}")
  foreach(stream IN LISTS streams)
    file(READ "${${stream}_file}" text)
    file(REMOVE "${${stream}_file}")
    string(STRIP "${text}" ${stream})
  endforeach()
  set(${status_variable} "${status}" PARENT_SCOPE)
  set(${output_variable} "${output}" PARENT_SCOPE)
  if(run_ERRORS)
    set(${run_ERRORS} "${error}" PARENT_SCOPE)
  endif()
endfunction()

function(compile_command variable commands source output)
  file(READ "${commands}" entries)
  string(JSON count LENGTH "${entries}")
  set(found)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON file GET "${entries}" ${index} file)
    if(file STREQUAL source)
      list(APPEND found ${index})
    endif()
  endforeach()
  list(LENGTH found found_count)
  if(NOT found_count EQUAL 1)
    message(FATAL_ERROR "${commands} has ${found_count} commands for ${source}, not one")
  endif()
  string(JSON command GET "${entries}" ${found} command)
  string(JSON directory GET "${entries}" ${found} directory)
  separate_arguments(command UNIX_COMMAND "${command}")
  list(FIND command -o option)
  if(option LESS 0)
    message(FATAL_ERROR "the compile command of ${source} names no output: ${command}")
  endif()
  math(EXPR option "${option} + 1")
  list(REMOVE_AT command ${option})
  list(INSERT command ${option} "${output}")
  get_filename_component(folder "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(${variable} "${command}" PARENT_SCOPE)
  set(${variable}_DIRECTORY "${directory}" PARENT_SCOPE)
endfunction()

function(copy_sources source destination)
  file(MAKE_DIRECTORY "${destination}")
  run_or_fail("list the sources" OUTPUT listing COMMAND bash "${source}/scripts/sources.sh")
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  foreach(path IN LISTS listing)
    get_filename_component(folder "${destination}/${path}" DIRECTORY)
    file(COPY "${source}/${path}" DESTINATION "${folder}")
  endforeach()
endfunction()

function(compare_builds what first second report)
  file(SHA256 "${first}" first_sum)
  set(second_sum "(missing)")
  if(EXISTS "${second}")
    file(SHA256 "${second}" second_sum)
  endif()
  if(NOT first_sum STREQUAL second_sum)
    problem("${what} differs:\n    ${first_sum}  ${first}\n    ${second_sum}  ${second}")
  endif()
  set(${report} "${${report}}\n  ${first_sum}  ${what}" PARENT_SCOPE)
endfunction()

function(problem text)
  set_property(GLOBAL APPEND PROPERTY check_problems "${text}")
endfunction()

function(fail_on_problems heading)
  get_property(problems GLOBAL PROPERTY check_problems)
  if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "${heading}\n  ${problems}\n${ARGN}")
  endif()
endfunction()
