# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DLINTIAN=<lintian> -DCOPYRIGHT=<file> -DNAME=<name> -DVERSION=<version>
#       -DWORK=<dir> -P copyright_format.cmake
#
# The packages' copyright file, COPYRIGHT, must be one that Debian's own
# checker of the machine-readable format finds nothing wrong with. lintian
# reads that format only in a source package's debian/copyright, so the
# check makes the least source package around it, in WORK, and runs on it
# lintian's checks of the copyright file alone (debian/copyright and those
# under it): any tag they give fails.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

set(tree "${WORK}/${NAME}-${VERSION}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${tree}/debian/source")
configure_file("${COPYRIGHT}" "${tree}/debian/copyright" COPYONLY)
file(WRITE "${tree}/debian/source/format" "3.0 (native)\n")
file(WRITE "${tree}/debian/control" "Source: ${NAME}
Section: utils
Priority: optional
Maintainer: the ${NAME} authors <authors@${NAME}.invalid>
Standards-Version: 4.6.2

Package: ${NAME}
Architecture: any
Description: the package around a copyright file that lintian checks
 Made by the test of the copyright file's format.
")
file(WRITE "${tree}/debian/changelog" "${NAME} (${VERSION}) unstable; urgency=medium

  * The copyright file's test.

 -- the ${NAME} authors <authors@${NAME}.invalid>  Thu, 01 Jan 2026 00:00:00 +0000
")
run_or_fail("make the source package" WORKING_DIRECTORY "${WORK}"
  COMMAND dpkg-source --build "${NAME}-${VERSION}")
execute_process(
  COMMAND "${LINTIAN}" --tag-display-limit 0
    --check-part debian/copyright,debian/copyright/dep5,debian/copyright/dep5/components,debian/copyright/apache-notice
    "${WORK}/${NAME}_${VERSION}.dsc"
  RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
string(STRIP "${tags}" tags)
if(NOT status EQUAL 0 OR NOT tags STREQUAL "")
  message(FATAL_ERROR "lintian finds the copyright file ${COPYRIGHT} at fault (status ${status}):\n"
                      "${tags}\n${errors}")
endif()
message(STATUS "${COPYRIGHT}: lintian's checks of the machine-readable format find nothing")
