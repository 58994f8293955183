# cmake -DWINE=<command> -DVERSION=<winecfg name> -DREPORTED=<text>
#       -DTESTS=<process tests exe> -DPROGRAM=<exe> -DWORK=<dir>
#       -P RunOnWindowsVersion.cmake
#
# Sets the Wine prefix that WINE runs in to the Windows VERSION, confirms
# that Windows then reports itself as that version (`ver` must print a line
# starting with REPORTED, so that a setting that silently failed cannot pass), and
# runs the process tests on a copy of PROGRAM: a Windows parent starts it,
# directly and from cmd.exe, beside the tests and alone in a folder of its
# own, and each run must end with status 0, having read and written nothing.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs a Windows program and puts its status and output in `status` and
# `output`. The output goes through a file, not a pipe: the first program
# may start the wineserver, which keeps what it inherited open for a while
# after the program ends, and a pipe would stay open with it.
function(run_under_wine)
  execute_process(COMMAND ${WINE} ${ARGN} WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result OUTPUT_FILE "${WORK}/output" ERROR_FILE "${WORK}/output")
  file(READ "${WORK}/output" text)
  file(REMOVE "${WORK}/output")
  string(STRIP "${text}" text)
  set(status "${result}" PARENT_SCOPE)
  set(output "${text}" PARENT_SCOPE)
endfunction()

run_under_wine(winecfg -v "${VERSION}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Wine refused the Windows version ${VERSION} (status ${status}):\n${output}")
endif()

run_under_wine(cmd /c ver)
string(FIND "${output}" "${REPORTED}" at)
if(NOT status EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "set to ${VERSION}, Windows reports `${output}`, not `${REPORTED}...`")
endif()
set(reported "${output}")

# The tests find the program beside themselves.
get_filename_component(tests_name "${TESTS}" NAME)
file(COPY_FILE "${TESTS}" "${WORK}/${tests_name}")
file(COPY_FILE "${PROGRAM}" "${WORK}/subtypes.exe")
run_under_wine("${WORK}/${tests_name}" --gtest_brief=1)
if(NOT status EQUAL 0 OR NOT output MATCHES "PASSED")
  message(FATAL_ERROR "on ${reported} (${VERSION}), the process tests failed "
                      "(status ${status}):\n${output}")
endif()
message(STATUS "${reported} (${VERSION}): ${output}")
