# When the build runs its Windows binaries under Wine (see
# toolchains/windows-x86.cmake), creates the Wine prefixes, each a Windows
# installation of its own, as part of the build. A new prefix takes several
# seconds to set up; made here, once, and in parallel, each is ready before
# CTest lists or runs any test, and no two tests race to make one.
#
# subtypes_wine_command(<variable> <folder> <win32|win64>)
#   Puts in <variable> the command that runs Wine in the prefix <folder>, of
#   that architecture (creating it there on first use): a list to put in
#   front of a Windows program and its arguments.
# subtypes_wine_prefix(<name> <win32|win64> [COMMAND <variable>])
#   Creates the prefix wine/<name> in the build tree, of that architecture,
#   when the build runs, and puts in <variable> the command that runs Wine
#   in it. The suite's own prefix, wine/suite, is a win32 one.
if(NOT SUBTYPES_WINEPREFIX)
  return()
endif()

function(subtypes_wine_command variable folder arch)
  set(${variable} "${CMAKE_COMMAND}" -E env "WINEPREFIX=${folder}" "WINEARCH=${arch}"
    ${SUBTYPES_WINE_ENVIRONMENT} wine PARENT_SCOPE)
endfunction()

function(subtypes_wine_prefix name arch)
  cmake_parse_arguments(PARSE_ARGV 2 prefix "" "COMMAND" "")
  set(dir "${CMAKE_BINARY_DIR}/wine/${name}")
  subtypes_wine_command(wine "${dir}" ${arch})
  add_custom_command(
    OUTPUT "${dir}/system.reg"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${dir}"
    COMMAND ${wine} wineboot --init
    COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${dir}" wineserver --wait
    COMMENT "Creating the ${arch} Wine prefix wine/${name}"
    VERBATIM)
  add_custom_target(wineprefix-${name} ALL DEPENDS "${dir}/system.reg")
  if(prefix_COMMAND)
    set(${prefix_COMMAND} "${wine}" PARENT_SCOPE)
  endif()
endfunction()

subtypes_wine_prefix(suite win32)
