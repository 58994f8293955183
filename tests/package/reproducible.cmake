# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DSOURCE=<dir> -DBUILD=<dir> -DWORK=<dir> -DGENERATOR=<generator> -DPROGRAM=<file>
#       [-DSETTINGS=<variable=value;...>] -P reproducible.cmake
#
# Builds the program a second time, and nothing else, from a copy of the
# sources in another folder (so that every path differs, even in length),
# configured with SETTINGS, and fails unless it comes out byte for byte the
# same as PROGRAM, the program of the build tree BUILD, both as built and as
# installed (stripped) by the component `program`, the two installs a
# second apart.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

set(copy "${WORK}/elsewhere/sources")
set(build "${copy}/build")
file(REMOVE_RECURSE "${WORK}")
copy_sources("${SOURCE}" "${copy}")

list(TRANSFORM SETTINGS PREPEND "-D" OUTPUT_VARIABLE definitions)
get_filename_component(name "${PROGRAM}" NAME)
get_filename_component(target "${PROGRAM}" NAME_WE)
run_or_fail("configure the second build"
  COMMAND "${CMAKE_COMMAND}" -S "${copy}" -B "${build}" -G "${GENERATOR}"
    -DSUBTYPES_BUILD_TESTS=OFF ${definitions})
run_or_fail("build the second build"
  COMMAND "${CMAKE_COMMAND}" --build "${build}" --target "${target}")

# Both installed, a second apart, so that anything stamped with the current
# time differs.
foreach(tree IN ITEMS first second)
  if(tree STREQUAL "second")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
    set(from "${build}")
  else()
    set(from "${BUILD}")
  endif()
  run_or_fail("install the ${tree} build" COMMAND "${CMAKE_COMMAND}" --install "${from}"
    --component program --strip --prefix "${WORK}/installed/${tree}")
endforeach()

# what, first, second: each file of the first build beside its twin.
set(pairs "${name}" "${PROGRAM}" "${build}/bin/${name}")
file(GLOB_RECURSE installed RELATIVE "${WORK}/installed/first" "${WORK}/installed/first/*")
if(NOT installed)
  message(FATAL_ERROR "the first build installs no program")
endif()
foreach(file IN LISTS installed)
  list(APPEND pairs "${file} (installed)" "${WORK}/installed/first/${file}"
                    "${WORK}/installed/second/${file}")
endforeach()

set(report)
while(pairs)
  list(POP_FRONT pairs what first second)
  compare_builds("${what}" "${first}" "${second}" report)
endwhile()
fail_on_problems("the second build is not the same:")
message(STATUS "the same from both source folders:${report}")
