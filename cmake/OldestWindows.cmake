# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# The oldest Windows the program runs on, Windows XP (5.1), defined here and
# nowhere else, and subtypes::oldest_windows, which builds a Windows program
# for it: its header names that version as the OS and subsystem version it
# needs, and the Windows headers declare only what that Windows has
# (_WIN32_WINNT, WINVER). XP is the oldest Windows that MinGW-w64 targets.
set(SUBTYPES_OLDEST_WINDOWS_VERSION 5.1)
set(SUBTYPES_OLDEST_WINDOWS_NAME "Windows XP")
# The C runtime that Windows XP ships as its msvcrt.dll is version 7.0.
set(SUBTYPES_OLDEST_WINDOWS_CRT libmsvcr70.a)

string(REPLACE "." ";" version "${SUBTYPES_OLDEST_WINDOWS_VERSION}")
list(GET version 0 major)
list(GET version 1 minor)
math(EXPR SUBTYPES_OLDEST_WINDOWS_WINNT "(${major} << 8) | ${minor}" OUTPUT_FORMAT HEXADECIMAL)

add_library(subtypes_oldest_windows INTERFACE)
add_library(subtypes::oldest_windows ALIAS subtypes_oldest_windows)
if(WIN32)
  target_compile_definitions(subtypes_oldest_windows INTERFACE
    _WIN32_WINNT=${SUBTYPES_OLDEST_WINDOWS_WINNT} WINVER=${SUBTYPES_OLDEST_WINDOWS_WINNT})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(subtypes_oldest_windows INTERFACE
      "LINKER:--major-os-version,${major},--minor-os-version,${minor}"
      "LINKER:--major-subsystem-version,${major},--minor-subsystem-version,${minor}")
  endif()
endif()
