# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# subtypes::release_link: how the program is compiled and linked, and the
# guard that its link takes nothing but the project's own code.
#
# Everywhere, the program is built without exceptions: a refused store ends
# the process without one, and nothing else throws, so the program carries
# no exception machinery.
#
# The program starts at an entry of the project's own (src/entry/, one file
# for each platform), which calls the main procedure once and ends the
# process with status 0 through the platform's own call: the exit_group
# system call on Linux, KERNEL32.dll's ExitProcess on Windows. Nothing of the
# C runtime or of any other library is linked in: the program's whole run is
# its own code. After each link, cmake/own_code_only.py reads the linker's
# map of the program (subtypes.map beside it) and fails the build, naming
# it, for any object or archive member that is not the project's own.
#   Linux    a static position-independent executable (-static-pie without
#            any start file or library): no dynamic loader, no shared
#            library, still loaded at a random address. It has no
#            relocations for anything to apply (the image test checks it).
#            All of it is read-only once loaded (full RELRO) and the stack
#            is not executable. Without a C library there is no stack
#            protector to call, and the program has no buffer for one to
#            guard.
#   Windows  a console program whose one import, ExitProcess, comes through
#            an import library that the build makes from src/entry/kernel32.def
#            with binutils' dlltool. The linker's defaults keep address-space
#            randomisation and data-execution prevention (DYNAMIC_BASE,
#            NX_COMPAT).
#
# SUBTYPES_OWN_ENTRY (on by default in an optimised build without
# sanitizers) chooses this. Off, the program starts at main() (src/main.cpp)
# through the C runtime, as the sanitizers need (their runtimes start before
# main) and as an unoptimised build needs (it keeps the run-time path of a
# refused store, which writes through the C library); on Linux it is then a
# dynamic PIE with the stack protector and _FORTIFY_SOURCE. Such a build is
# for testing the code: it says so when configured and makes no packages
# (cmake/Packaging.cmake).
#
# On Windows every other executable of the build, the test binaries among
# them, carries its own C and C++ runtime (-static), so that it needs no DLL
# beyond those of Windows itself and starts on a machine, or in a Wine
# prefix, with nothing installed.
#
# subtypes_link_program(<target> <entry source>)
#   Links <target> as the program is linked: at its own entry, or through
#   the C runtime, as SUBTYPES_OWN_ENTRY says.
if(SUBTYPES_SANITIZERS OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(own_entry_default OFF)
else()
  set(own_entry_default ON)
endif()
option(SUBTYPES_OWN_ENTRY
  "Start the program at the project's own entry, with nothing of others linked in"
  ${own_entry_default})
if(SUBTYPES_OWN_ENTRY AND SUBTYPES_SANITIZERS)
  message(FATAL_ERROR "SUBTYPES_SANITIZERS (${SUBTYPES_SANITIZERS}) needs the C runtime, whose "
                      "start-up their runtimes hook: configure with -DSUBTYPES_OWN_ENTRY=OFF")
endif()
if(SUBTYPES_OWN_ENTRY)
  message(STATUS "The program starts at its own entry, with nothing of others linked in")
else()
  message(STATUS "The program starts at main() through the C runtime "
                 "(SUBTYPES_OWN_ENTRY is off): a build for testing, which makes no packages")
endif()

add_library(subtypes_release_link INTERFACE)
add_library(subtypes::release_link ALIAS subtypes_release_link)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(subtypes_release_link INTERFACE -fno-exceptions)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set_target_properties(subtypes_release_link PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
    if(SUBTYPES_OWN_ENTRY)
      target_compile_options(subtypes_release_link INTERFACE -fno-stack-protector)
    else()
      target_compile_options(subtypes_release_link INTERFACE
        -fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    endif()
  elseif(WIN32)
    add_link_options(-static)
  endif()
endif()

set(SUBTYPES_OWN_CODE_ONLY "${CMAKE_CURRENT_LIST_DIR}/own_code_only.py")

function(subtypes_link_program target entry)
  if(NOT SUBTYPES_OWN_ENTRY)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
      target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -pie)
    endif()
    return()
  endif()
  target_sources(${target} PRIVATE "${entry}")
  set(map "$<TARGET_FILE_DIR:${target}>/${target}.map")
  target_link_options(${target} PRIVATE -nostdlib "LINKER:-Map=${map}")
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE -static-pie
      -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  elseif(WIN32)
    # The import library of the functions the program may call, made from
    # the project's own definition of them (-k: imported by their plain
    # names, as KERNEL32.dll exports them).
    set(definition "${PROJECT_SOURCE_DIR}/src/entry/kernel32.def")
    set(library "lib${target}-kernel32.a")
    set(imports "${CMAKE_CURRENT_BINARY_DIR}/${library}")
    find_program(SUBTYPES_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED
      DOC "binutils' dlltool for 32-bit x86 Windows, which makes the program's import library")
    # Made in its own folder, by a name without one: dlltool names the
    # library's symbols after it, and the path of a build tree would make
    # the program differ from one folder to another.
    add_custom_command(OUTPUT "${imports}"
      COMMAND "${SUBTYPES_DLLTOOL}" --kill-at --input-def "${definition}"
        --output-lib "${library}"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      DEPENDS "${definition}"
      COMMENT "Making the program's import library from src/entry/kernel32.def"
      VERBATIM)
    add_custom_target(${target}_imports DEPENDS "${imports}")
    add_dependencies(${target} ${target}_imports)
    # The entry is a stdcall function of no argument, as the linker names it.
    target_link_options(${target} PRIVATE -nostartfiles "LINKER:-e,_subtypes_start@0")
    target_link_libraries(${target} PRIVATE "${imports}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # The toolchain's -pthread, which has nothing to link here.
      target_link_options(${target} PRIVATE -Wno-unused-command-line-argument)
    endif()
  endif()
  # The folder the linker runs in, which relative paths in its map start from.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(linked_in "${CMAKE_BINARY_DIR}")
  else()
    set(linked_in "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${SUBTYPES_PYTHON}" "${SUBTYPES_OWN_CODE_ONLY}" --map "${map}"
      --own "${PROJECT_BINARY_DIR}" --directory "${linked_in}"
    COMMENT "Checking that the link of ${target} took only the project's own code"
    VERBATIM)
  set_property(TARGET ${target} PROPERTY SUBTYPES_LINK_MAP "${map}")
endfunction()
