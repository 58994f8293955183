# subtypes_release_link(<target>)
#
# How the shipped program is compiled and linked, in one place, so that the
# benchmark's reference programs are linked exactly the same way.
#
# Everywhere, it is built without exceptions: a refused store ends the
# process without one, and nothing else throws, so the program carries no
# exception machinery (and the build fails if one ever creeps in).
#
# On Linux the program is a static position-independent executable: nothing
# is loaded at start-up (no dynamic loader, no shared libraries, so no
# libstdc++ either), and the image still gets a random address. The link
# makes all relocations read-only before main (full RELRO) and keeps the
# stack non-executable. The code is built with the stack protector and, when
# optimised, with _FORTIFY_SOURCE.
#
# On Windows the toolchain file links every executable statically; the
# linker's defaults keep ASLR and DEP (DYNAMIC_BASE, NX_COMPAT). The program
# targets the oldest Windows it supports, Windows XP (5.1): its header says
# so, and the Windows headers declare only what that Windows has.
#
# The build is reproducible: the same sources give the same bytes, wherever
# they lie and whenever they are built. Paths are written relative to the
# source and build folders, and the one time stamp, the Windows image's, is
# SOURCE_DATE_EPOCH as it was when the build was configured, or none (0).
option(SUBTYPES_STATIC_PIE
  "Link the Linux program as a static position-independent executable" ON)

set(SUBTYPES_OLDEST_WINDOWS_MAJOR 5)
set(SUBTYPES_OLDEST_WINDOWS_MINOR 1)
set(SUBTYPES_OLDEST_WINDOWS_NAME "Windows XP")

set(SUBTYPES_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}" CACHE STRING
  "Seconds since 1970 to stamp the Windows image with (default: SOURCE_DATE_EPOCH, else none)")

function(subtypes_release_link target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_compile_options(${target} PRIVATE -fno-exceptions
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
  if(WIN32)
    math(EXPR winnt "(${SUBTYPES_OLDEST_WINDOWS_MAJOR} << 8) | ${SUBTYPES_OLDEST_WINDOWS_MINOR}"
      OUTPUT_FORMAT HEXADECIMAL)
    target_compile_definitions(${target} PRIVATE _WIN32_WINNT=${winnt} WINVER=${winnt})
    set(major ${SUBTYPES_OLDEST_WINDOWS_MAJOR})
    set(minor ${SUBTYPES_OLDEST_WINDOWS_MINOR})
    target_link_options(${target} PRIVATE
      "LINKER:--major-os-version,${major},--minor-os-version,${minor}"
      "LINKER:--major-subsystem-version,${major},--minor-subsystem-version,${minor}")
    if(SUBTYPES_SOURCE_DATE_EPOCH STREQUAL "")
      target_link_options(${target} PRIVATE "LINKER:--no-insert-timestamp")
    else()
      # The linker takes the time stamp from its environment.
      set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${SUBTYPES_SOURCE_DATE_EPOCH}")
    endif()
    return()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE
    -fstack-protector-strong
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  target_link_options(${target} PRIVATE
    -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack
    $<IF:$<BOOL:${SUBTYPES_STATIC_PIE}>,-static-pie,-pie>)
endfunction()
