# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# 32-bit x86 Linux programs, cross-built by Debian's GCC for i686
# (g++-i686-linux-gnu), against the headers and libraries of its own
# folder, /usr/i686-linux-gnu, which no other cross compiler shares: any
# other can be installed beside it, as the multilib compiler (-m32) could
# not. The programs run directly on an x86-64 host, needing nothing of the
# host's own 32-bit libraries: the program links nothing, and the test
# binaries are loaded by that folder's own loader, with its C and C++
# libraries (tests/CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triplet i686-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
