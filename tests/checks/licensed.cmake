# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DREUSE=<reuse> -DSOURCE=<dir> -DWORK=<dir> -P licensed.cmake
#
# Every file of the sources states its copyright and licence as the REUSE
# specification asks (a comment at its top, or, for a file that cannot hold
# one, or is shipped as it is, a FILE.license beside it), and the text of
# each licence named is in LICENSES/: `reuse lint` must find nothing. The
# sources are those of SOURCE as a release would take them: in a git
# checkout the files git tracks, and those it would (not ignored); anywhere
# else every file but the build trees in build/. They are copied to WORK,
# so that build trees and what git ignores are never read.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(EXISTS "${SOURCE}/.git")
  run_or_fail("list the sources" OUTPUT listing WORKING_DIRECTORY "${SOURCE}"
    COMMAND git ls-files --cached --others --exclude-standard)
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
else()
  file(GLOB_RECURSE listing RELATIVE "${SOURCE}" "${SOURCE}/*")
  list(FILTER listing EXCLUDE REGEX "^build/")
endif()
foreach(path IN LISTS listing)
  # A file that git still tracks but that is gone from the tree is no source.
  if(EXISTS "${SOURCE}/${path}" AND NOT IS_DIRECTORY "${SOURCE}/${path}")
    get_filename_component(folder "${WORK}/${path}" DIRECTORY)
    file(COPY "${SOURCE}/${path}" DESTINATION "${folder}")
  endif()
endforeach()

execute_process(COMMAND "${REUSE}" --root "${WORK}" lint
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "reuse lint finds files of ${SOURCE} without their copyright or licence, "
                      "or a licence without its text in LICENSES/:\n${output}")
endif()
