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
# FALSE, with SUBTYPES_MODULE_ABSENT saying why. At the end of the
# project's configuration, the module takes the standard and extensions of
# the targets that import it, or, where it is absent, a target that links
# it fails the configuration with that reason (the functions below).
#
# A target that imports the module links subtypes::module, and is scanned
# for imports: by default in a project that asks for CMake 3.28 or later
# (cmake_minimum_required), otherwise with CXX_SCAN_FOR_MODULES ON. The
# installed CMake package, which runs in the caller's scope, tells this file
# whether the caller's targets are (SUBTYPES_CALLER_SCANNED), and where they
# are not, the module is absent, saying so, rather than a target that no
# import could find; built into another project (add_subdirectory), this
# file cannot see the caller's settings, and leaves them to it.
#
# Not CMake's own export of a module (a CXX_MODULES file set, installed
# with install(EXPORT ... CXX_MODULES_DIRECTORY)), which does not give what
# this file gives, as tried with CMake 3.31 and Clang 19 (Debian 13) and
# CMake 4.3 and Clang 21 (Debian testing):
#   - it takes a module's interface unit only from a compiled library: on
#     an INTERFACE library it refuses a CXX_MODULES file set of every
#     visibility ("may not have INTERFACE visibility"), so the development
#     package would hold an archive built for one architecture
#     (lib/libsubtypes_module.a), where it holds none and is the same for
#     every architecture;
#   - it builds an importer's module with the flags of the exported target
#     (-std=gnu++20), not the importer's: a target of C++23 without
#     extensions then fails to read it ("C++23 was disabled in PCH file but
#     is currently enabled"), where here the module takes the standard and
#     extensions of the targets that import it.
if(TARGET subtypes::module)
  set(SUBTYPES_MODULE TRUE)
  return()
endif()

# Every library that target links, directly or through the interface of a
# target it links, as the project names it (a name that is no target, such
# as subtypes::module where the module is absent, among them).
function(_subtypes_linked target variable)
  get_target_property(linked ${target} LINK_LIBRARIES)
  set(seen "")
  while(linked)
    list(POP_FRONT linked library)
    if(library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${library}")
    if(TARGET "${library}")
      get_target_property(through "${library}" INTERFACE_LINK_LIBRARIES)
      if(through)
        list(APPEND linked ${through})
      endif()
    endif()
  endwhile()
  set(${variable} "${seen}" PARENT_SCOPE)
endfunction()

# The targets of the whole project that import the module: those that link
# subtypes::module, directly or through the interface of a target they link.
function(_subtypes_module_importers variable)
  set(directories "${CMAKE_SOURCE_DIR}")
  set(targets "")
  while(directories)
    list(POP_FRONT directories directory)
    get_property(more DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    get_property(here DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND directories ${more})
    list(APPEND targets ${here})
  endwhile()
  set(importers "")
  foreach(target IN LISTS targets)
    if(target STREQUAL "subtypes_module")
      continue()
    endif()
    _subtypes_linked(${target} linked)
    if("subtypes::module" IN_LIST linked OR "subtypes_module" IN_LIST linked)
      list(APPEND importers ${target})
    endif()
  endforeach()
  set(${variable} "${importers}" PARENT_SCOPE)
endfunction()

# The language standard a target is compiled with, as a number (C++98 as
# 0), and whether with the compiler's extensions, as CMake decides them: the
# greater of its CXX_STANDARD and the standards its own and its libraries'
# compile features ask for, and its CXX_EXTENSIONS, CMake's default where
# unset.
function(_subtypes_language target standard extensions)
  get_target_property(chosen ${target} CXX_STANDARD)
  set(number 0)
  if(chosen AND NOT chosen EQUAL 98)
    set(number ${chosen})
  endif()
  get_target_property(features ${target} COMPILE_FEATURES)
  _subtypes_linked(${target} linked)
  foreach(library IN LISTS linked)
    if(TARGET "${library}")
      get_target_property(more "${library}" INTERFACE_COMPILE_FEATURES)
      list(APPEND features ${more})
    endif()
  endforeach()
  foreach(feature IN LISTS features)
    if(feature MATCHES "^cxx_std_([0-9]+)$" AND NOT CMAKE_MATCH_1 EQUAL 98 AND CMAKE_MATCH_1 GREATER number)
      set(number ${CMAKE_MATCH_1})
    endif()
  endforeach()
  get_target_property(extended ${target} CXX_EXTENSIONS)
  if(extended STREQUAL "extended-NOTFOUND")
    set(extended ${CMAKE_CXX_EXTENSIONS_DEFAULT})
  endif()
  if(extended)
    set(extended ON)
  else()
    set(extended OFF)
  endif()
  set(${standard} ${number} PARENT_SCOPE)
  set(${extensions} ${extended} PARENT_SCOPE)
endfunction()

# Run at the end of the project's configuration, where the module is built:
# a compiled module can be imported only by a file compiled with the same
# standard and extensions, so the module takes those of the targets that
# import it, and where two of them differ, the configuration fails, naming
# them, rather than the build, with the compiler's own words.
function(_subtypes_module_follow_importers)
  _subtypes_module_importers(importers)
  if(NOT importers)
    return()
  endif()
  set(first "")
  foreach(importer IN LISTS importers)
    _subtypes_language(${importer} standard extensions)
    if(NOT first)
      set(first ${importer})
      set(first_standard ${standard})
      set(first_extensions ${extensions})
    elseif(NOT standard EQUAL first_standard OR NOT extensions STREQUAL first_extensions)
      message(FATAL_ERROR "the module subtypes (import subtypes;) is compiled once, for every target "
        "that imports it, and ${first} imports it as C++${first_standard} with the compiler's "
        "extensions ${first_extensions}, but ${importer} as C++${standard} with them ${extensions}: "
        "give the targets that import it one standard and one setting of CXX_EXTENSIONS")
    endif()
  endforeach()
  if(first_standard LESS 20)
    set(first_standard 20)
  endif()
  # Clang 17 cannot compile a standard container's operator[] (through
  # std::forward_as_tuple, libstdc++ 14) in a file that imports a module as
  # C++23 or later: the build would fail in the standard's own header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 18 AND
     first_standard GREATER 20)
    message(FATAL_ERROR "${first} imports the module subtypes (import subtypes;) as "
      "C++${first_standard}, which Clang ${CMAKE_CXX_COMPILER_VERSION} cannot compile the standard "
      "library's containers in beside an import: import it as C++20 with this Clang, or use Clang 18 "
      "or later")
  endif()
  set_target_properties(subtypes_module PROPERTIES
    CXX_STANDARD ${first_standard} CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS ${first_extensions})
endfunction()

# Run at the end of the project's configuration, where the module is not
# built: a target that imports it anyway fails the configuration with the
# reason, rather than the build with CMake's word that no such target is.
function(_subtypes_module_refuse_importers reason)
  _subtypes_module_importers(importers)
  if(importers)
    list(JOIN importers ", " importers)
    message(FATAL_ERROR "${importers} link subtypes::module, but the module subtypes "
      "(import subtypes;) is not built here: ${reason}")
  endif()
endfunction()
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
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _subtypes_module_follow_importers)
endif()
if(NOT SUBTYPES_MODULE)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"\${CMAKE_SOURCE_DIR}\" CALL _subtypes_module_refuse_importers [==[${SUBTYPES_MODULE_ABSENT}]==])")
endif()
unset(_subtypes_compiler)
