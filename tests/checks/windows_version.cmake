# cmake -DWINE=<command> -DVERSION=<winecfg name> -DREPORTED=<version>
#       -DTESTS=<process tests exe> -DPROGRAM=<exe> -DWORK=<dir> -P windows_version.cmake
#
# Sets the Wine prefix that WINE runs in to the Windows VERSION, confirms
# that Windows then reports itself as exactly that version (`ver` must print
# "Microsoft Windows REPORTED", so that a setting that silently failed cannot
# pass), and runs the process tests on a copy of PROGRAM: a Windows parent
# starts it, directly and from cmd.exe, beside the tests and alone in a
# folder of its own, and each run must end with status 0, having read and
# written nothing.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

run_windows_program(status output WORKING_DIRECTORY "${WORK}" COMMAND ${WINE} winecfg -v "${VERSION}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Wine refused the Windows version ${VERSION} (status ${status}):\n${output}")
endif()

set(expected "Microsoft Windows ${REPORTED}")
run_windows_program(status reported WORKING_DIRECTORY "${WORK}" COMMAND ${WINE} cmd /c ver)
if(NOT status EQUAL 0 OR NOT reported STREQUAL expected)
  message(FATAL_ERROR "set to ${VERSION}, Windows reports `${reported}`, not `${expected}`")
endif()

# The tests find the program beside themselves.
get_filename_component(tests_name "${TESTS}" NAME)
file(COPY_FILE "${TESTS}" "${WORK}/${tests_name}")
file(COPY_FILE "${PROGRAM}" "${WORK}/subtypes.exe")
run_windows_program(status output WORKING_DIRECTORY "${WORK}"
  COMMAND ${WINE} "${WORK}/${tests_name}" --gtest_brief=1)
if(NOT status EQUAL 0 OR NOT output MATCHES "PASSED")
  message(FATAL_ERROR "on ${reported} (${VERSION}), the process tests failed "
                      "(status ${status}):\n${output}")
endif()
message(STATUS "${reported} (${VERSION}): ${output}")
