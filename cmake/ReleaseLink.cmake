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
# its own code. The link takes exactly the program's own objects (and on
# Windows the import library below), with none of the libraries a toolchain
# adds by default; after each link, cmake/own_code_only.py reads the
# linker's map of the program (subtypes.map beside it) and fails the build,
# naming it, for any file, archive member or data statement that the build
# did not give the link.
#   Linux    a static position-independent executable (-static-pie without
#            any start file or library): no dynamic loader, no shared
#            library, still loaded at a random address. It is laid out by
#            src/entry/linux.ld, which fails the link for anything the
#            layout does not place: nothing of it is writable while it
#            runs (one read-only and one read-execute segment), so there is
#            nothing for RELRO to protect, which only a loader would apply;
#            it has no relocations for anything to apply and no
#            initializers for anything to call; the stack is not
#            executable. Without a C library there is no stack protector to
#            call, and the program has no buffer for one to guard.
#   Windows  a console program whose one import, ExitProcess, comes through
#            an import library that the build makes from src/entry/kernel32.def
#            with binutils' dlltool. The linker's defaults keep address-space
#            randomisation and data-execution prevention (DYNAMIC_BASE,
#            NX_COMPAT).
# Link-time optimisation is refused at its own entry (below): the program is
# one translation unit, and the objects a compiler writes at link time are
# no file the build gave the link.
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

# The caller's compile and link flags, and its setting of link-time
# optimisation, for this build's configuration: what the refusals of a
# build at the program's own entry read (here, and for Windows below).
set(caller_compile_flags "${CMAKE_CXX_FLAGS}")
set(caller_link_flags "${CMAKE_EXE_LINKER_FLAGS}")
set(caller_lto "${CMAKE_INTERPROCEDURAL_OPTIMIZATION}")
if(CMAKE_BUILD_TYPE)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  string(APPEND caller_compile_flags " ${CMAKE_CXX_FLAGS_${config}}")
  string(APPEND caller_link_flags " ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  if(DEFINED CMAKE_INTERPROCEDURAL_OPTIMIZATION_${config})
    set(caller_lto "${CMAKE_INTERPROCEDURAL_OPTIMIZATION_${config}}")
  endif()
endif()

# Interprocedural optimisation has nothing to work on in the program, which
# is one translation unit, and its link would take objects that the compiler
# writes at link time, which no check can tell from code of others.
if(SUBTYPES_OWN_ENTRY)
  if(caller_lto OR "${caller_compile_flags} ${caller_link_flags}" MATCHES "(^| )-flto([= ]|$)")
    message(FATAL_ERROR "Link-time optimisation (CMAKE_INTERPROCEDURAL_OPTIMIZATION, or its "
      "_<CONFIG> form, or -flto) is "
      "not supported for the program at its own entry because the program is one translation "
      "unit, which it cannot improve, and its link would take the objects the compiler writes at "
      "link time, which the check of the link cannot tell from code of others: configure without "
      "it, or with -DSUBTYPES_OWN_ENTRY=OFF")
  endif()
endif()

# How the program is linked at its own entry, beside its own objects, as
# options of the compiler's driver: the link-route test
# (tests/builds/own_code_only.cmake) links with exactly these too.
#   SUBTYPES_PROGRAM_LINK_OPTIONS  the options of the link
#   SUBTYPES_PROGRAM_LINK_SCRIPT   the linker script it runs: the project's
#                                  own on Linux, the linker's built-in one
#                                  on Windows (written out here, for the
#                                  check to read its data statements)
# The Windows image's promises, as link options (below), which the tests'
# control of the image takes too.
set(SUBTYPES_PE_PROMISES -Wl,--dynamicbase,--nxcompat,--no-seh,--tsaware)
set(SUBTYPES_PROGRAM_LINK_OPTIONS -nostdlib)
if(NOT SUBTYPES_OWN_ENTRY)
  # Linked through the C runtime instead (subtypes_link_program()).
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(SUBTYPES_PROGRAM_LINK_SCRIPT "${PROJECT_SOURCE_DIR}/src/entry/linux.ld")
  set(SUBTYPES_PROGRAM_ENTRY _start)
  list(APPEND SUBTYPES_PROGRAM_LINK_OPTIONS -static-pie -Wl,-z,noexecstack
    "-Wl,-T,${SUBTYPES_PROGRAM_LINK_SCRIPT}" -Wl,--orphan-handling=error)
elseif(WIN32)
  set(SUBTYPES_PROGRAM_LINK_SCRIPT "${PROJECT_BINARY_DIR}/linker-built-in.ld")
  execute_process(COMMAND "${CMAKE_LINKER}" --verbose
    OUTPUT_VARIABLE verbose RESULT_VARIABLE status ERROR_QUIET)
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" script "${verbose}")
  if(NOT status EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "${CMAKE_LINKER} --verbose printed no built-in linker script")
  endif()
  file(CONFIGURE OUTPUT "${SUBTYPES_PROGRAM_LINK_SCRIPT}" CONTENT "${CMAKE_MATCH_1}\n" @ONLY)
  # The entry is a stdcall function of one pointer's argument, as the
  # linker names it (src/entry/windows.cpp).
  set(SUBTYPES_PROGRAM_ENTRY _subtypes_start@4)
  list(APPEND SUBTYPES_PROGRAM_LINK_OPTIONS -nostartfiles "-Wl,-e,${SUBTYPES_PROGRAM_ENTRY}")
  # What the image promises Windows, which the check after the link holds
  # it to (SUBTYPES_PE_CHARACTERISTICS, its DllCharacteristics): loaded at a
  # random address and its data never run (ASLR and DEP), no structured
  # exception handler, since it has none, and at home on a terminal server,
  # since it has no user interface. A link option of the caller's that
  # turns one off is refused here, in words.
  list(APPEND SUBTYPES_PROGRAM_LINK_OPTIONS "${SUBTYPES_PE_PROMISES}")
  set(SUBTYPES_PE_CHARACTERISTICS 0x8540)
  if(caller_link_flags MATCHES "--disable-(dynamicbase|nxcompat|no-seh|tsaware)")
    message(FATAL_ERROR "The Windows program is loaded at a random address, never runs its data, "
      "has no exception handler and is at home on a terminal server (--dynamicbase, --nxcompat, "
      "--no-seh, --tsaware), and the link options given (${caller_link_flags}) turn off "
      "--${CMAKE_MATCH_1}: configure without it")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The toolchain's -pthread, which has nothing to link here.
    list(APPEND SUBTYPES_PROGRAM_LINK_OPTIONS -Wno-unused-command-line-argument)
  endif()
endif()

function(subtypes_link_program target entry)
  if(NOT SUBTYPES_OWN_ENTRY)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
      target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -pie)
    endif()
    return()
  endif()
  target_sources(${target} PRIVATE "${entry}")
  set(map "$<TARGET_FILE_DIR:${target}>/${target}.map")
  target_link_options(${target} PRIVATE ${SUBTYPES_PROGRAM_LINK_OPTIONS} "LINKER:-Map=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${SUBTYPES_PROGRAM_LINK_SCRIPT}")
  # The link takes its own objects and nothing the toolchain adds by
  # default (CMake's list of Windows' import libraries, above all).
  set(inputs "$<TARGET_OBJECTS:${target}>")
  if(WIN32)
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
    target_link_libraries(${target} PRIVATE "${imports}")
    list(APPEND inputs "${imports}")
    set_property(TARGET ${target} PROPERTY SUBTYPES_IMPORT_LIBRARY "${imports}")
  endif()
  # The folder the linker runs in, which relative paths in its map start from.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(linked_in "${CMAKE_BINARY_DIR}")
  else()
    set(linked_in "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${SUBTYPES_PYTHON}" "${SUBTYPES_OWN_CODE_ONLY}" --map "${map}"
      --script "${SUBTYPES_PROGRAM_LINK_SCRIPT}" --directory "${linked_in}"
      --program "$<TARGET_FILE:${target}>" --entry "${SUBTYPES_PROGRAM_ENTRY}"
      $<$<BOOL:${SUBTYPES_PE_CHARACTERISTICS}>:--characteristics=${SUBTYPES_PE_CHARACTERISTICS}>
      --input ${inputs}
    COMMENT "Checking that the link of ${target} took only what the build gave it, and starts at its own entry"
    COMMAND_EXPAND_LISTS VERBATIM)
  set_property(TARGET ${target} PROPERTY SUBTYPES_LINK_MAP "${map}")
  set_property(TARGET ${target} PROPERTY SUBTYPES_LINK_DIRECTORY "${linked_in}")
endfunction()
