# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DPACKAGES=<dir> -DLIST=<packaging/packages> -P checksums.cmake
#
# Fails unless SHA256SUMS in the packages folder PACKAGES names each package
# of the build exactly once (LIST, the build's own list of them: the third
# word of each line), and nothing else, whatever other files the folder
# holds, and `sha256sum -c` finds every checksum right.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

if(NOT EXISTS "${PACKAGES}/SHA256SUMS")
  message(FATAL_ERROR "there is no ${PACKAGES}/SHA256SUMS: make the packages first "
                      "(the test package.make, or cpack in the build tree)")
endif()
file(STRINGS "${LIST}" packages)
list(TRANSFORM packages REPLACE "^[^ ]+ [^ ]+ " "")
file(STRINGS "${PACKAGES}/SHA256SUMS" lines)
set(listed)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+  (.+)$")
    list(APPEND listed "${CMAKE_MATCH_1}")
  else()
    problem("not a line of sha256sum: `${line}`")
  endif()
endforeach()
list(SORT packages)
if(NOT listed STREQUAL packages)
  problem("SHA256SUMS lists `${listed}`, not the packages `${packages}`, in that order")
endif()
run_or_fail("check the packages against SHA256SUMS" OUTPUT log WORKING_DIRECTORY "${PACKAGES}"
  COMMAND sha256sum --check --strict SHA256SUMS)
fail_on_problems("${PACKAGES}/SHA256SUMS:")
message(STATUS "SHA256SUMS:\n${log}")
