# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# What each package holds, named once: subtypes_package_file() makes a
# file's install rule and adds it to its package's list, which the package
# tests and the release test's install check compare a package with.
#
# subtypes_package_file(<package> <path> PROGRAM|EXPORT <export>|<file>)
#   The package `program` (the program and its texts) or `development` (the
#   subtype for other programs) holds, at <path> under its prefix, the
#   program, the CMake file of the export <export>, or <file>. Their install
#   components are `program` for the program, `documents` for its texts
#   and `development` for the whole development package.
#
# subtypes_package_files(<variable> <package>)
#   Puts in <variable> the paths the package holds, sorted; for `program`,
#   sets <variable>_PROGRAM to the program's path.
#
# The global property SUBTYPES_PACKAGE_BUILT lists what the packages take
# from the build tree (the program, as a generator expression, and each
# file made there), which a tree that is configured but not built lacks.
function(subtypes_package_file package path source)
  get_filename_component(folder "${path}" DIRECTORY)
  get_filename_component(name "${path}" NAME)
  if(folder STREQUAL "")
    set(folder .)
  endif()
  set(component documents)
  if(package STREQUAL "development")
    set(component development)
  elseif(NOT package STREQUAL "program")
    message(FATAL_ERROR "no package ${package}: program or development")
  endif()
  if(source STREQUAL "PROGRAM")
    install(TARGETS subtypes RUNTIME DESTINATION "${folder}" COMPONENT program)
    set_property(GLOBAL PROPERTY SUBTYPES_PACKAGE_PROGRAM "${path}")
    set_property(GLOBAL APPEND PROPERTY SUBTYPES_PACKAGE_BUILT "$<TARGET_FILE:subtypes>")
  elseif(source STREQUAL "EXPORT")
    install(EXPORT ${ARGV3} DESTINATION "${folder}" FILE "${name}" NAMESPACE subtypes::
      COMPONENT ${component})
  else()
    install(FILES "${source}" DESTINATION "${folder}" RENAME "${name}" COMPONENT ${component})
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" NORMALIZE made)
    if(made)
      set_property(GLOBAL APPEND PROPERTY SUBTYPES_PACKAGE_BUILT "${source}")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY SUBTYPES_PACKAGE_FILES_${package} "${path}")
endfunction()

function(subtypes_package_files variable package)
  get_property(files GLOBAL PROPERTY SUBTYPES_PACKAGE_FILES_${package})
  list(SORT files)
  set(${variable} "${files}" PARENT_SCOPE)
  if(package STREQUAL "program")
    get_property(program GLOBAL PROPERTY SUBTYPES_PACKAGE_PROGRAM)
    set(${variable}_PROGRAM "${program}" PARENT_SCOPE)
  endif()
endfunction()
