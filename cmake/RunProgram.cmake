# cmake -DPROGRAM=<path> [-DEMULATOR=<command>] -P RunProgram.cmake
#
# Runs the program once, with its output going where this script's goes, and
# reports the exit status. Fails unless the status is 0.
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM is not set")
endif()

execute_process(COMMAND ${EMULATOR} "${PROGRAM}" RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
message(STATUS "${PROGRAM} ran to completion with exit status 0")
