# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DWINE=<command> -DVERSION=<winecfg name> -DREPORTED=<version>
#       -DCONTRAST=<winecfg name> -DCONTRAST_REPORTED=<version> -DWINE_RELEASE=<n>
#       -DTESTS=<process tests exe> -DPROGRAM=<exe> -DWORK=<dir> -P windows_version.cmake
#
# Sets the Wine prefix that WINE runs in first to the Windows CONTRAST and
# then to VERSION, and confirms each time that Windows then reports itself
# as exactly that version (`ver` must print "Microsoft Windows REPORTED" on
# its standard output): the report changes from one to the other, so a
# setting that silently failed, or that the prefix already had, cannot
# pass. Then runs the process tests on a copy of PROGRAM: a Windows parent
# starts it, directly and from cmd.exe, beside the tests and alone in a
# folder of its own, and each run must end with status 0, having read and
# written nothing. An empty REPORTED means that the matrix does not know
# this Wine release, WINE_RELEASE: the case fails, saying so.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

if(REPORTED STREQUAL "")
  message(FATAL_ERROR "what Windows reports as ${VERSION} under Wine ${WINE_RELEASE} is not "
                      "known: add a column for this Wine to the Windows matrix (tests/windows/CMakeLists.txt)")
endif()
if(CONTRAST STREQUAL "")
  message(FATAL_ERROR "no other version of the matrix reports otherwise than ${VERSION}: "
                      "nothing to tell its setting from the prefix's own")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# set_windows(<winecfg name> <version it must report>)
function(set_windows version reported)
  run_windows_program(status output ERRORS errors WORKING_DIRECTORY "${WORK}"
    COMMAND ${WINE} winecfg -v "${version}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Wine refused the Windows version ${version} (status ${status}):\n"
                        "${output}\n${errors}")
  endif()
  set(expected "Microsoft Windows ${reported}")
  run_windows_program(status output ERRORS errors WORKING_DIRECTORY "${WORK}"
    COMMAND ${WINE} cmd /c ver)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "set to ${version}, Windows reports `${output}`, not `${expected}`\n"
                        "${errors}")
  endif()
endfunction()
set_windows("${CONTRAST}" "${CONTRAST_REPORTED}")
set_windows("${VERSION}" "${REPORTED}")

# The tests find the program beside themselves.
get_filename_component(tests_name "${TESTS}" NAME)
file(COPY_FILE "${TESTS}" "${WORK}/${tests_name}")
file(COPY_FILE "${PROGRAM}" "${WORK}/subtypes.exe")
run_windows_program(status output WORKING_DIRECTORY "${WORK}"
  COMMAND ${WINE} "${WORK}/${tests_name}" --gtest_brief=1)
if(NOT status EQUAL 0 OR NOT output MATCHES "PASSED")
  message(FATAL_ERROR "on ${REPORTED} (${VERSION}), the process tests failed "
                      "(status ${status}):\n${output}")
endif()
message(STATUS "Windows ${REPORTED} (${VERSION}, after ${CONTRAST_REPORTED}): ${output}")
