# When the build runs its Windows binaries under Wine (see
# toolchains/windows-x86.cmake), creates the Wine prefix as part of the
# build. A new prefix takes several seconds to set up; made here, once, it is
# ready before CTest lists or runs any test, and no two tests race to make it.
if(NOT SUBTYPES_WINEPREFIX)
  return()
endif()

add_custom_command(
  OUTPUT "${SUBTYPES_WINEPREFIX}/system.reg"
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
  COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${SUBTYPES_WINEPREFIX}" wineserver --wait
  COMMENT "Creating the Wine prefix ${SUBTYPES_WINEPREFIX}"
  VERBATIM)
add_custom_target(wineprefix ALL DEPENDS "${SUBTYPES_WINEPREFIX}/system.reg")
