# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Builds GoogleTest from the source tree that Debian's `googletest` package
# installs, with the compiler and flags of the current build, so that every
# target platform gets a GoogleTest of its own. Nothing is downloaded.
set(GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
  "GoogleTest source tree (Debian package googletest)")

if(NOT EXISTS "${GOOGLETEST_SOURCE_DIR}/googletest/CMakeLists.txt")
  message(FATAL_ERROR
    "No GoogleTest sources at ${GOOGLETEST_SOURCE_DIR}. "
    "Install them with `apt-get install googletest`, or set GOOGLETEST_SOURCE_DIR.")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)

# Its own warnings are no errors of this project's.
block()
  set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
  add_subdirectory("${GOOGLETEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/googletest"
    EXCLUDE_FROM_ALL SYSTEM)
endblock()

include(GoogleTest)
