# cmake -DPACKAGE=<file> -DWORK=<dir> -DFILES=<path;...> -DPROGRAM=<path> -DNM=<nm>
#       [-DROOT=ON] [-DWINE=<command>] [-DLINTIAN=<lintian> [-DLINTIAN_KNOWN=<tag;...>]]
#       -P CheckPackage.cmake
#
# Takes a release package as a user would: unpacks it into an empty folder
# (a .deb with dpkg-deb, anything else as an archive), checks that it holds
# exactly FILES (paths relative to that folder) and that the program at
# PROGRAM is stripped, and runs that program in an empty working folder: it
# must end with status 0 and write nothing. The program runs
#   - with ROOT, as the root of the unpacked tree (chroot): a static program
#     needs nothing else;
#   - with WINE, under Wine in a Wine prefix made for this run alone;
#   - otherwise, directly.
# With LINTIAN, the package must also pass lintian with no error and no
# warning but the LINTIAN_KNOWN ones, which the README explains.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "there is no package ${PACKAGE}: make it first (the package step of the "
                      "workflow, or cpack in the build tree)")
endif()

set(tree "${WORK}/unpacked")
set(run_folder "${WORK}/run")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${tree}" "${run_folder}")
if(PACKAGE MATCHES "\\.deb$")
  execute_process(COMMAND dpkg-deb -x "${PACKAGE}" "${tree}" RESULT_VARIABLE status
    ERROR_VARIABLE log)
else()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${PACKAGE}" WORKING_DIRECTORY "${tree}"
    RESULT_VARIABLE status ERROR_VARIABLE log)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${PACKAGE}:\n${log}")
endif()

file(GLOB_RECURSE held RELATIVE "${tree}" "${tree}/*")
list(SORT held)
list(SORT FILES)
if(NOT held STREQUAL FILES)
  list(JOIN held "\n  " held)
  list(JOIN FILES "\n  " FILES)
  message(FATAL_ERROR "${PACKAGE} holds\n  ${held}\nnot\n  ${FILES}")
endif()

execute_process(COMMAND "${NM}" "${tree}/${PROGRAM}" OUTPUT_VARIABLE symbols ERROR_VARIABLE symbols)
if(NOT symbols MATCHES "no symbols")
  message(FATAL_ERROR "${PROGRAM} in ${PACKAGE} is not stripped")
endif()

if(ROOT)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    set(command chroot "${tree}" "/${PROGRAM}")
  else()
    set(command unshare --map-root-user "--root=${tree}" "/${PROGRAM}")
  endif()
elseif(WINE)
  # Wine's messages on making the prefix go to a file, not a pipe, which the
  # wineserver it starts would keep open a while after it ends.
  execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE status
    OUTPUT_FILE "${WORK}/wineboot.log" ERROR_FILE "${WORK}/wineboot.log")
  if(NOT status EQUAL 0)
    file(READ "${WORK}/wineboot.log" log)
    message(FATAL_ERROR "cannot create a Wine prefix:\n${log}")
  endif()
  set(command ${WINE} "${tree}/${PROGRAM}")
else()
  set(command "${tree}/${PROGRAM}")
endif()
execute_process(COMMAND ${command} 5 7 --help
  WORKING_DIRECTORY "${run_folder}" INPUT_FILE "${PACKAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB left "${run_folder}/*")
if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "" OR left)
  message(FATAL_ERROR "${PROGRAM} from ${PACKAGE} ended with status ${status}, wrote `${out}` "
                      "and `${err}`, and left `${left}` in its folder")
endif()

if(LINTIAN)
  set(suppress)
  if(LINTIAN_KNOWN)
    list(JOIN LINTIAN_KNOWN "," known)
    set(suppress --suppress-tags "${known}")
  endif()
  execute_process(
    COMMAND "${LINTIAN}" --fail-on error,warning ${suppress} "${PACKAGE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian finds fault with ${PACKAGE}:\n${log}")
  endif()
  message(STATUS "lintian: no error, and no warning beyond `${known}`\n${log}")
endif()

list(JOIN held "\n  " held)
message(STATUS "${PACKAGE} holds\n  ${held}\nand its program ran to completion with status 0, "
               "writing nothing")
