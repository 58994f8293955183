# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DREUSE=<reuse> -DSOURCE=<dir> -DWORK=<dir> -P licensed.cmake
#
# Every file of the sources states its copyright and licence as REUSE asks
# (a comment at its top, or, for a file that cannot hold one, or is shipped
# as it is, a FILE.license beside it), and the text of
# each licence named is in LICENSES/: `reuse lint` must find nothing. The
# sources are the files of SOURCE that scripts/sources.sh lists, as a
# release takes them, copied to WORK, so that build trees and what git
# ignores are never read.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
copy_sources("${SOURCE}" "${WORK}")

execute_process(COMMAND "${REUSE}" --root "${WORK}" lint
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "reuse lint finds files of ${SOURCE} without their copyright or licence, "
                      "or a licence without its text in LICENSES/:\n${output}")
endif()
