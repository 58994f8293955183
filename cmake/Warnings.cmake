# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# subtypes::warnings: the project's warnings, for its own targets only.
# Third-party code (GoogleTest) is built with its own flags and never gets
# them. Whether they are errors is each target's COMPILE_WARNING_AS_ERROR,
# set for the whole build by SUBTYPES_WARNINGS_AS_ERRORS.
add_library(subtypes_warnings INTERFACE)
add_library(subtypes::warnings ALIAS subtypes_warnings)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(subtypes_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
elseif(MSVC)
  target_compile_options(subtypes_warnings INTERFACE /W4 /permissive-)
endif()
