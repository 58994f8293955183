# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Running the build's Windows programs on Linux, under Wine. SUBTYPES_WINE,
# the one switch, is on when the build makes Windows programs on another
# system; everything that runs one under Wine asks this module for the way.
#
# Each Wine prefix, a Windows installation of its own, lives in the build
# tree under wine/, and Wine stays quiet there (WINEDEBUG=-all), so that its
# own messages never mix with what the tests read. Its runtime folder
# (XDG_RUNTIME_DIR) is the build's own, wine/runtime, so that Wine finds one
# wherever it runs, and no desktop session's. Mono and Gecko are turned
# off: a console program needs neither, and Wine would otherwise offer to
# install them when it creates a prefix. Those two settings are the lines
# of cmake/wine.environment, which the release test reads too. A prefix is
# created only when
# something that runs in it is built, never by a build that runs nothing.
#
# wine/suite, always a 32-bit Windows, is where every Windows program the
# build runs is run: CMake and CTest put the command that runs Wine in it in
# front of each (CMAKE_CROSSCOMPILING_EMULATOR).
#
# SUBTYPES_WINE_RELEASE is the major release of that Wine (8, 10...), which
# decides what each Windows version reports under it (tests/windows/CMakeLists.txt).
#
# Beside each prefix wine/<name>, wine/<name>.environment holds the
# environment that runs Wine in it, one VARIABLE=value a line, for scripts
# that start Wine themselves (bench/run.sh).
#
# subtypes_run_under_wine(<target>...)
#   The targets run programs in wine/suite: the suite's prefix is created
#   before they are built. Does nothing when SUBTYPES_WINE is off.
# subtypes_wine_command(<variable> <folder> <win32|win64>)
#   Puts in <variable> the command that runs Wine in the prefix <folder>, of
#   that architecture (Wine creates it on first use): a list to put in front
#   of a Windows program and its arguments.
# subtypes_wine_prefix(<name> <win32|win64> [ALL] [COMMAND <variable>])
#   Creates the prefix wine/<name> of that architecture with the target
#   wineprefix-<name> (part of the default build with ALL), and puts in
#   <variable> the command that runs Wine in it. Asked again for the same
#   prefix, it only gives the command.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND NOT CMAKE_HOST_WIN32)
  set(SUBTYPES_WINE ON)
else()
  set(SUBTYPES_WINE OFF)
endif()

set(SUBTYPES_WINE_RELEASE "")
set(subtypes_wine_runtime "${PROJECT_BINARY_DIR}/wine/runtime")
if(SUBTYPES_WINE)
  # Wine says "wine-10.0 (Debian ...)", or "wine-8.0".
  execute_process(COMMAND wine --version OUTPUT_VARIABLE version ERROR_QUIET)
  if(version MATCHES "^wine-([0-9]+)")
    set(SUBTYPES_WINE_RELEASE "${CMAKE_MATCH_1}")
  endif()
  file(MAKE_DIRECTORY "${subtypes_wine_runtime}")
  file(CHMOD "${subtypes_wine_runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()

# The environment that runs Wine, quiet, in the prefix <folder>.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/wine.environment" subtypes_wine_settings)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/wine.environment")
function(subtypes_wine_environment variable folder arch)
  set(${variable} "WINEPREFIX=${folder}" "WINEARCH=${arch}" ${subtypes_wine_settings}
    "XDG_RUNTIME_DIR=${subtypes_wine_runtime}" PARENT_SCOPE)
endfunction()

function(subtypes_wine_command variable folder arch)
  subtypes_wine_environment(environment "${folder}" ${arch})
  set(${variable} "${CMAKE_COMMAND}" -E env ${environment} wine PARENT_SCOPE)
endfunction()

function(subtypes_wine_prefix name arch)
  cmake_parse_arguments(PARSE_ARGV 2 prefix "ALL" "COMMAND" "")
  set(dir "${PROJECT_BINARY_DIR}/wine/${name}")
  subtypes_wine_command(wine "${dir}" ${arch})
  if(prefix_COMMAND)
    set(${prefix_COMMAND} "${wine}" PARENT_SCOPE)
  endif()
  if(TARGET wineprefix-${name})
    return()
  endif()
  subtypes_wine_environment(environment "${dir}" ${arch})
  list(JOIN environment "\n" environment)
  set(staged "${PROJECT_BINARY_DIR}/CMakeFiles/wine/${name}.environment")
  file(WRITE "${staged}" "${environment}\n")
  add_custom_command(
    OUTPUT "${dir}/system.reg" "${dir}.environment"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${dir}"
    COMMAND ${wine} wineboot --init
    COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${dir}" wineserver --wait
    COMMAND "${CMAKE_COMMAND}" -E copy "${staged}" "${dir}.environment"
    DEPENDS "${staged}"
    COMMENT "Creating the ${arch} Wine prefix wine/${name}"
    VERBATIM)
  set(all)
  if(prefix_ALL)
    set(all ALL)
  endif()
  add_custom_target(wineprefix-${name} ${all} DEPENDS "${dir}/system.reg")
endfunction()

function(subtypes_run_under_wine)
  if(SUBTYPES_WINE)
    foreach(target IN LISTS ARGN)
      add_dependencies(${target} wineprefix-suite)
    endforeach()
  endif()
endfunction()

if(SUBTYPES_WINE)
  subtypes_wine_prefix(suite win32 COMMAND CMAKE_CROSSCOMPILING_EMULATOR)
endif()
