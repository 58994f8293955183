# 32-bit x86 Windows console programs, cross-built with MinGW-w64 (Debian
# package g++-mingw-w64-i686-posix) and run under Wine (packages wine,
# wine32:i386 and, for a 64-bit Windows, wine64) wherever CMake or CTest runs
# a target binary.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(mingw i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable carries its own C++ runtime, so that it needs no DLL beyond
# those of Windows itself and starts on a machine with nothing installed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Wine keeps its state (the prefix) inside the build tree and stays quiet, so
# that its own messages never mix with what the tests read. Mono and Gecko
# are turned off: a console program needs neither, and Wine would otherwise
# offer to install them when it creates a prefix. The suite's prefix is
# always a 32-bit Windows (WINEARCH=win32), whatever Wine can also run.
set(SUBTYPES_WINE_ENVIRONMENT "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")
set(SUBTYPES_WINEPREFIX "${CMAKE_BINARY_DIR}/wine/suite")  # see WinePrefix.cmake
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_COMMAND};-E;env;WINEPREFIX=${SUBTYPES_WINEPREFIX};WINEARCH=win32;${SUBTYPES_WINE_ENVIRONMENT};wine")
