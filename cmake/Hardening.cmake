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
# linker's defaults keep ASLR and DEP (DYNAMIC_BASE, NX_COMPAT).
option(SUBTYPES_STATIC_PIE
  "Link the Linux program as a static position-independent executable" ON)

function(subtypes_release_link target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_compile_options(${target} PRIVATE -fno-exceptions)
  if(WIN32)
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
