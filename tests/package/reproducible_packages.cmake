# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DSOURCE=<dir> -DPACKAGES=<dir> -DLIST=<packaging/packages> -DWORK=<dir>
#       -DGENERATOR=<generator> [-DSETTINGS=<variable=value;...>]
#       [-DEPOCH=<SOURCE_DATE_EPOCH>] -P reproducible_packages.cmake
#
# Builds and packages the project a second time, with the tests off, from a
# copy of the sources in another folder, configured with SETTINGS, and fails
# unless each package that the build names (LIST) and SHA256SUMS, in the
# packages folder PACKAGES, comes out byte for byte the same, and the second
# build names the same packages. The second
# build and its packaging run as the field varies a build to find what it
# depends on:
#   - the clock 400 days ahead (faketime);
#   - directory entries read in another order (disorderfs, a FUSE file
#     system that shuffles them, over the whole second tree);
#   - a restrictive umask, 077, against the usual one (or 022 if this one is
#     077), under which every file and folder the build makes is private;
#   - another locale, a time zone 14 hours ahead, another home folder;
#   - one processor's worth of parallel jobs.
# SOURCE_DATE_EPOCH is EPOCH in both builds, or unset in both.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

set(real "${WORK}/second.real")
set(mounted "${WORK}/second")
set(build "${mounted}/build")
execute_process(COMMAND fusermount -u -z "${mounted}" OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE "${WORK}")
copy_sources("${SOURCE}" "${real}/sources")
file(MAKE_DIRECTORY "${mounted}" "${WORK}/home")
# hard_remove: a file removed while still open goes at once, as on any disk,
# rather than lingering as a hidden .fuse_hidden* entry of its folder, which
# CPack would then try to pack (FUSE's close is asynchronous, so that can
# follow even a file closed just before). A disorderfs built on FUSE 3
# takes no such option: there a removed file goes at once anyway.
execute_process(COMMAND disorderfs --shuffle-dirents=yes -o hard_remove "${real}" "${mounted}"
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0 AND log MATCHES "unknown option.*hard_remove")
  run_or_fail("mount the second tree through disorderfs"
    COMMAND disorderfs --shuffle-dirents=yes "${real}" "${mounted}")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot mount the second tree through disorderfs (status ${status}):\n${log}")
endif()

# Each step of the second build, under every variation; a failure unmounts
# the tree before it stops the check.
# The other umask: the restrictive 077 against whatever this one is, or the
# usual 022 when this one is already 077.
execute_process(COMMAND sh -c umask OUTPUT_VARIABLE umask OUTPUT_STRIP_TRAILING_WHITESPACE)
set(other_umask 077)
if(umask MATCHES "77$")
  set(other_umask 022)
endif()
set(locale C.UTF-8)
if("$ENV{LC_ALL}" STREQUAL "C.UTF-8" OR ("$ENV{LC_ALL}" STREQUAL "" AND "$ENV{LANG}" STREQUAL "C.UTF-8"))
  set(locale POSIX)
endif()
set(epoch --unset=SOURCE_DATE_EPOCH)
if(NOT "${EPOCH}" STREQUAL "")
  set(epoch "SOURCE_DATE_EPOCH=${EPOCH}")
endif()
set(varied "${CMAKE_COMMAND}" -E env ${epoch} "LC_ALL=${locale}" "LANG=${locale}" "TZ=UTC-14"
  "HOME=${WORK}/home" CMAKE_BUILD_PARALLEL_LEVEL=1
  sh -c "umask ${other_umask} && exec faketime -f +400d \"$@\"" sh)
function(second_build what)
  execute_process(COMMAND ${varied} ${ARGN} WORKING_DIRECTORY "${build}"
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    execute_process(COMMAND fusermount -u "${mounted}")
    message(FATAL_ERROR "cannot ${what} (status ${status}):\n${log}")
  endif()
endfunction()

list(TRANSFORM SETTINGS PREPEND "-D" OUTPUT_VARIABLE definitions)
file(MAKE_DIRECTORY "${build}")
second_build("configure the second build"
  "${CMAKE_COMMAND}" -S "${mounted}/sources" -B "${build}" -G "${GENERATOR}"
  -DSUBTYPES_BUILD_TESTS=OFF ${definitions})
second_build("build the second build" "${CMAKE_COMMAND}" --build "${build}")
second_build("package the second build" cpack --config "${build}/CPackConfig.cmake")

# The packages each build names (packaging/packages: the third word of each
# line), and their checksum list; whatever else a folder holds, an older
# version's packages say, is not compared.
foreach(which IN ITEMS first second)
  set(tree "${LIST}")
  if(which STREQUAL "second")
    set(tree "${build}/packaging/packages")
  endif()
  file(STRINGS "${tree}" ${which})
  list(TRANSFORM ${which} REPLACE "^[^ ]+ [^ ]+ " "")
  list(APPEND ${which} SHA256SUMS)
endforeach()
if(NOT first STREQUAL second)
  problem("the second build names the packages `${second}`, not `${first}`")
endif()
set(report)
foreach(name IN LISTS first)
  if(NOT EXISTS "${PACKAGES}/${name}")
    problem("there is no ${PACKAGES}/${name}: make the packages first (the test package.make, or cpack in the build tree)")
  else()
    compare_builds("${name}" "${PACKAGES}/${name}" "${build}/packages/${name}" report)
  endif()
endforeach()
execute_process(COMMAND fusermount -u "${mounted}")
fail_on_problems("the packages of a second build, made under other conditions, are not the same:")
message(STATUS "the same from both builds:${report}")
