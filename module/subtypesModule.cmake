# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# The named module subtypes (`import subtypes;`) as the target
# subtypes::module, where this project's toolchain can build named modules:
# CMake 3.28 or later, with a Ninja generator, and Clang 17 or later with its
# clang-scan-deps, or GCC 16 or later. The project that includes this file
# builds the module itself, from its interface unit, SUBTYPES_MODULE_UNIT,
# with its own compiler and flags, and only when one of its targets links
# it (it is not part of `all`): a compiled module is the compiler's and the flags' own,
# which no other can read, so none is shipped. The subtype's own build
# (module/CMakeLists.txt) and its installed CMake package
# (subtypesConfig.cmake) include it.
#
# Sets SUBTYPES_MODULE to TRUE where the target is there, and otherwise to
# FALSE, with SUBTYPES_MODULE_ABSENT saying why.
#
# A target that imports the module links subtypes::module, and is scanned
# for imports: by default in a project that asks for CMake 3.28 or later
# (cmake_minimum_required), otherwise with CXX_SCAN_FOR_MODULES ON. The
# installed CMake package, which runs in the caller's scope, tells this file
# whether the caller's targets are (SUBTYPES_CALLER_SCANNED), and where they
# are not, the module is absent, saying so, rather than a target that no
# import could find; built into another project (add_subdirectory), this
# file cannot see the caller's settings, and leaves them to it.
if(TARGET subtypes::module)
  set(SUBTYPES_MODULE TRUE)
  return()
endif()
set(SUBTYPES_MODULE FALSE)
set(SUBTYPES_MODULE_ABSENT "")
set(_subtypes_compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
if(NOT EXISTS "${SUBTYPES_MODULE_UNIT}")
  set(SUBTYPES_MODULE_ABSENT "its interface unit ${SUBTYPES_MODULE_UNIT} is missing")
elseif(CMAKE_VERSION VERSION_LESS 3.28)
  set(SUBTYPES_MODULE_ABSENT "CMake ${CMAKE_VERSION} builds no named modules, 3.28 or later does")
elseif(NOT CMAKE_GENERATOR MATCHES "Ninja")
  set(SUBTYPES_MODULE_ABSENT "the generator ${CMAKE_GENERATOR} builds no named modules, Ninja does")
elseif(NOT ((CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 17)
             OR (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16)))
  # GCC 14 compiles std::format of an imported subtype into a throw of
  # std::format_error, and GCC 15 finds no to_chars for one.
  set(SUBTYPES_MODULE_ABSENT
    "the module is built with Clang 17 or later or GCC 16 or later, not ${_subtypes_compiler}")
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT CMAKE_CXX_COMPILER_CLANG_SCAN_DEPS)
  string(REGEX MATCH "^[0-9]+" _subtypes_major "${CMAKE_CXX_COMPILER_VERSION}")
  set(SUBTYPES_MODULE_ABSENT
    "Clang's module scanner, clang-scan-deps, is missing (Debian: clang-tools-${_subtypes_major})")
  unset(_subtypes_major)
elseif(DEFINED SUBTYPES_CALLER_SCANNED AND NOT SUBTYPES_CALLER_SCANNED)
  set(SUBTYPES_MODULE_ABSENT
    "this project's sources are not scanned for imports: ask for CMake 3.28 or later in its cmake_minimum_required(), or set CMAKE_CXX_SCAN_FOR_MODULES to ON before find_package()")
else()
  set(SUBTYPES_MODULE TRUE)
  cmake_path(GET SUBTYPES_MODULE_UNIT PARENT_PATH _subtypes_unit_folder)
  add_library(subtypes_module STATIC)
  add_library(subtypes::module ALIAS subtypes_module)
  set_target_properties(subtypes_module PROPERTIES EXCLUDE_FROM_ALL TRUE)
  target_sources(subtypes_module PUBLIC FILE_SET CXX_MODULES
    BASE_DIRS "${_subtypes_unit_folder}" FILES "${SUBTYPES_MODULE_UNIT}")
  target_link_libraries(subtypes_module PUBLIC subtypes::subtype)
  target_compile_features(subtypes_module PUBLIC cxx_std_20)
  unset(_subtypes_unit_folder)
endif()
unset(_subtypes_compiler)
