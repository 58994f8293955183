# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DSOURCE=<project> -DWORK=<dir> -DGENERATOR=<generator> -DCOMPILER=<c++>
#       -DEXPECT=refused|sound [-DPATTERN=<regex>] [-DTESTS=<program_tests>]
#       -DSETTINGS=<-D...;...> -P build_route.cmake
#
# One row of the table of builds the project refuses or makes sound: the
# project, configured in a fresh WORK with SETTINGS (its tests off), and
# built, every command of the build written to WORK/build.log.
#   refused  the configuration or the build fails, with words that match
#            PATTERN; it leaves no program in the tree's bin/, and an install
#            of the tree fails, so that nothing after the build ships it;
#   sound    it builds, and the program it makes ends with status 0,
#            writing nothing; with TESTS, the process tests, copied beside
#            it (with the controls beside them), pass against it too.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}/build" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" -DCMAKE_BUILD_TYPE=Release -DSUBTYPES_BUILD_TESTS=OFF
    ${SETTINGS}
  RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(built 1)
if(configured EQUAL 0)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" --verbose
    RESULT_VARIABLE built OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
  string(APPEND output "${build_output}")
  # Every command of the build, as a distributor's log would hold them.
  file(WRITE "${WORK}/build.log" "${build_output}")
endif()
file(GLOB programs "${WORK}/build/bin/subtypes" "${WORK}/build/bin/subtypes.exe")

if(EXPECT STREQUAL "refused")
  if(configured EQUAL 0 AND built EQUAL 0)
    problem("it was built")
  elseif(NOT output MATCHES "${PATTERN}")
    problem("it was refused without the words `${PATTERN}`")
  endif()
  if(programs)
    problem("it left a program in place: ${programs}")
  endif()
  if(configured EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${WORK}/build" --prefix "${WORK}/installed"
      RESULT_VARIABLE installed OUTPUT_QUIET ERROR_QUIET)
    if(installed EQUAL 0)
      problem("an install of the refused build succeeded")
    endif()
  endif()
elseif(EXPECT STREQUAL "sound")
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0 OR NOT programs)
    problem("it was not built")
  else()
    execute_process(COMMAND ${programs} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
      problem("its program ended with ${status}, writing `${said}`")
    endif()
    if(TESTS)
      get_filename_component(folder "${TESTS}" DIRECTORY)
      file(GLOB controls "${folder}/other_gate")
      file(COPY "${TESTS}" ${controls} DESTINATION "${WORK}/build/bin")
      get_filename_component(tests_name "${TESTS}" NAME)
      execute_process(COMMAND "${WORK}/build/bin/${tests_name}" --gtest_brief=1
        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
      if(NOT status EQUAL 0)
        problem("the process tests failed against its program:\n${said}")
      endif()
    endif()
  endif()
else()
  message(FATAL_ERROR "EXPECT is `${EXPECT}`: refused or sound")
endif()
fail_on_problems("with ${SETTINGS}:" "${output}")
message(STATUS "with ${SETTINGS}: ${EXPECT}, as it must be")
