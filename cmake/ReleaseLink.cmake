# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# subtypes::release_link: how the shipped program is compiled and linked,
# and the test that the link keeps its protections. The benchmark's empty
# main() links it too, so that it is built exactly as the program is.
#
# Everywhere, the program is built without exceptions: a refused store ends
# the process without one, and nothing else throws, so the program carries
# no exception machinery (and the build fails if one ever creeps in).
#
# On Linux the program is a static position-independent executable
# (SUBTYPES_STATIC_PIE, on by default; off, a dynamic PIE, as the sanitizers
# need): nothing is loaded at start-up (no dynamic loader, no shared library,
# so no libstdc++ either), and the image still gets a random address. The
# link makes all relocations read-only before main (full RELRO) and keeps the
# stack non-executable. The code is built with the stack protector and, when
# optimised, with _FORTIFY_SOURCE. HACKING.md tells why this link was chosen.
#
# On Windows every executable of the build, the test binaries among them,
# carries its own C and C++ runtime (-static), so that it needs no DLL beyond
# those of Windows itself and starts on a machine, or in a Wine prefix, with
# nothing installed. The linker's defaults keep address-space randomisation
# and data-execution prevention (DYNAMIC_BASE, NX_COMPAT).
option(SUBTYPES_STATIC_PIE
  "Link the Linux program as a static position-independent executable" ON)
# The sanitizers' runtimes are shared libraries, which a static program
# cannot load.
if(SUBTYPES_STATIC_PIE AND SUBTYPES_SANITIZERS AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR "SUBTYPES_SANITIZERS (${SUBTYPES_SANITIZERS}) needs a dynamic link: configure "
                      "with -DSUBTYPES_STATIC_PIE=OFF too, as the sanitize preset does")
endif()

add_library(subtypes_release_link INTERFACE)
add_library(subtypes::release_link ALIAS subtypes_release_link)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(subtypes_release_link INTERFACE -fno-exceptions)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set_target_properties(subtypes_release_link PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
    target_compile_options(subtypes_release_link INTERFACE
      -fstack-protector-strong
      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    target_link_options(subtypes_release_link INTERFACE
      -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack
      $<IF:$<BOOL:${SUBTYPES_STATIC_PIE}>,-static-pie,-pie>)
  elseif(WIN32)
    add_link_options(-static)
  endif()
endif()
