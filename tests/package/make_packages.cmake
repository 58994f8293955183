# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DCPACK=<cpack> -DTREE=<build tree> -DBUILT=<file>|<file>... -P make_packages.cmake
#
# Makes the build's packages, as `cpack` in the build tree TREE does, once
# every file the packages take from the build (BUILT) is there: in a tree
# that is configured but not built, it fails saying so, and what to run,
# where CPack would fail on the first missing file.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

string(REPLACE "|" ";" built "${BUILT}")
list(REMOVE_DUPLICATES built)
set(missing)
foreach(file IN LISTS built)
  if(NOT EXISTS "${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the tests of the packages need a built tree, and ${TREE} is configured but "
    "not built: build it (`cmake --build ${TREE}`, or the workflow of its preset), then run the "
    "tests again. It lacks what the packages take from it:\n  ${missing}")
endif()
run_or_fail("make the packages" COMMAND "${CPACK}" --config "${TREE}/CPackConfig.cmake"
  WORKING_DIRECTORY "${TREE}")
