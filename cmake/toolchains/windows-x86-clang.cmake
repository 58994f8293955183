# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# 32-bit x86 Windows console programs, cross-built with Clang for
# i686-w64-mingw32 (Debian package clang) against MinGW-w64's headers and
# libraries and the C++ library of its GCC's posix-threads variant (package
# g++-mingw-w64-i686-posix), linked by MinGW-w64's GNU ld, the linker of the
# GCC build, so that both builds get the same image header, the same time
# stamp handling and the same default protections.
#
# Clang is given MinGW-w64's own folder as its sysroot, so that it never
# reads the build machine's headers, and GCC's posix variant, whose folders
# are named for a version and a threads model (12-posix), for its C++
# headers and libraries: all are asked of that GCC, never written here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(mingw i686-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_RC_COMPILER ${mingw}-windres)

find_program(mingw_gcc ${mingw}-g++-posix REQUIRED)
find_program(mingw_ld ${mingw}-ld REQUIRED)
# The linker the link runs (--ld-path below), which the build asks for its
# built-in script (cmake/ReleaseLink.cmake).
set(CMAKE_LINKER "${mingw_ld}" CACHE FILEPATH "MinGW-w64's GNU ld, which links every program")
# The rest of MinGW-w64's binutils, which read and strip its images.
foreach(tool IN ITEMS ar ranlib nm objdump objcopy strip)
  string(TOUPPER "${tool}" variable)
  find_program(CMAKE_${variable} ${mingw}-${tool} REQUIRED)
endforeach()
# The folder of GCC's own libraries (libstdc++, libgcc).
execute_process(COMMAND "${mingw_gcc}" -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(gcc_libraries "${libgcc}" DIRECTORY)
# MinGW-w64's own folder, which holds its include/ and lib/.
execute_process(COMMAND "${mingw_gcc}" -print-file-name=crt2.o
  OUTPUT_VARIABLE crt2 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(crt2 "${crt2}" REALPATH)
get_filename_component(sysroot "${crt2}/../.." REALPATH)
# Its C++ headers: the folders of its search list that hold them.
execute_process(COMMAND "${mingw_gcc}" -xc++ -E -v - INPUT_FILE /dev/null
  OUTPUT_QUIET ERROR_VARIABLE search COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#include <...> search starts here:\n(.*)\nEnd of search list" search "${search}")
string(REPLACE "\n" ";" search "${CMAKE_MATCH_1}")
set(cxx_includes)
foreach(folder IN LISTS search)
  string(STRIP "${folder}" folder)
  if(folder MATCHES "/c\\+\\+(/|$)")
    string(APPEND cxx_includes " -isystem ${folder}")
  endif()
endforeach()

set(CMAKE_C_FLAGS_INIT "--target=${mingw} --sysroot=${sysroot}")
set(CMAKE_CXX_FLAGS_INIT "--target=${mingw} --sysroot=${sysroot}${cxx_includes}")
# -pthread links the posix variant's threads library, which its libstdc++
# needs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--ld-path=${mingw_ld} -L${gcc_libraries} -pthread")

set(CMAKE_FIND_ROOT_PATH "${sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
