# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DSHELLCHECK=<shellcheck> -DSOURCE=<dir> -P shellcheck.cmake
#
# Every shell script of the sources (scripts/sources.sh: each file named
# *.sh, or whose first line starts it with bash or sh) must pass shellcheck,
# following what it sources, with the project's .shellcheckrc: any finding,
# of any level, fails, naming the file and line.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

run_or_fail("list the sources" OUTPUT listed WORKING_DIRECTORY "${SOURCE}"
  COMMAND bash scripts/sources.sh)
string(REPLACE "\n" ";" listed "${listed}")
set(scripts)
foreach(path IN LISTS listed)
  if(path MATCHES "\\.sh$")
    list(APPEND scripts "${path}")
  elseif(NOT path STREQUAL "" AND NOT IS_SYMLINK "${SOURCE}/${path}")
    file(STRINGS "${SOURCE}/${path}" first LIMIT_COUNT 1 LIMIT_INPUT 200)
    if(first MATCHES "^#!.*[/ ](ba)?sh( |$)")
      list(APPEND scripts "${path}")
    endif()
  endif()
endforeach()
list(LENGTH scripts count)
if(count EQUAL 0)
  message(FATAL_ERROR "no shell script found in ${SOURCE}")
endif()
# Each file alone, as bash, which every script is written in.
execute_process(COMMAND "${SHELLCHECK}" --external-sources --shell=bash --format=gcc ${scripts}
  WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE status OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "shellcheck finds faults in the shell scripts (status ${status}):\n${findings}")
endif()
list(JOIN scripts ", " names)
message(STATUS "shellcheck finds nothing in the ${count} shell scripts: ${names}")
