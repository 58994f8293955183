# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DREAD_IMAGE=<command> -DNM=<nm> -DCOMPILER=<c++> -DCOMPILER_ID=GNU|Clang [-DFLAGS=<flags>]
#       -DCRT=<import library>
#       -DVERSION=<major.minor> -DWINNT=<_WIN32_WINNT value> -DNAME=<name>
#       -DIMAGE=<exe> -DWORK=<dir> [-DDEFINITION=<.def>] [-DMISSING=<function;...>]
#       -P pe_image.cmake
#
# Fails unless IMAGE is a 32-bit x86 Windows console program that starts on
# a bare installation of every Windows it claims, from the oldest, NAME
# (version VERSION, _WIN32_WINNT value WINNT), on. It must:
#   - import only DLLs every Windows installation has (KERNEL32.dll and
#     msvcrt.dll), so that it needs nothing else installed, and nothing
#     from the newer C runtimes (ucrtbase, api-ms-win-*, vcruntime); with
#     DEFINITION, the definition its import library was made from
#     (src/entry/kernel32.def), exactly the functions of KERNEL32.dll that
#     it names, and nothing else;
#   - keep address-space randomisation and data-execution prevention;
#   - ask for no newer Windows than NAME: the OS and subsystem versions in
#     its header are no higher than VERSION;
#   - import only what NAME has, judged from the file itself, since Wine
#     runs images that such a Windows refuses: every function from
#     KERNEL32.dll is one the toolchain's Windows headers declare for that
#     version (_WIN32_WINNT), read by COMPILER with the build's FLAGS, and
#     every one from msvcrt.dll is exported by
#     that Windows' own C runtime, as the toolchain's import library CRT
#     lists it.
# With MISSING, exactly those functions must be found missing instead, and
# nothing else be wrong: the control that proves the check can fail.
#
# The headers and the import tables are read by READ_IMAGE (read_image.py),
# the exports of CRT from nm's portable (POSIX) listing.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

run_or_fail("read the headers of ${IMAGE}" OUTPUT headers COMMAND ${READ_IMAGE} "${IMAGE}")

foreach(key IN ITEMS format machine magic subsystem dll_characteristics)
  json_value(${key} "${headers}" ${key})
endforeach()
if(NOT format STREQUAL "pe" OR NOT machine STREQUAL "IMAGE_FILE_MACHINE_I386" OR
   NOT magic STREQUAL "PE32")
  problem("is not a 32-bit x86 Windows image (PE32, IMAGE_FILE_MACHINE_I386): ${magic}, ${machine}")
endif()
if(NOT subsystem STREQUAL "IMAGE_SUBSYSTEM_WINDOWS_CUI")
  problem("is not a console program: its subsystem is ${subsystem}")
endif()
foreach(required IN ITEMS DYNAMIC_BASE NX_COMPAT)
  if(NOT "IMAGE_DLLCHARACTERISTICS_${required}" IN_LIST dll_characteristics)
    problem("lacks ${required}")
  endif()
endforeach()

json_value(import_table "${headers}" imports)
string(JSON dll_count LENGTH "${import_table}")
set(imports)
set(kernel32)
set(msvcrt)
if(dll_count GREATER 0)
  math(EXPR last "${dll_count} - 1")
  foreach(index RANGE ${last})
    string(JSON dll MEMBER "${import_table}" ${index})
    string(TOLOWER "${dll}" name)
    list(APPEND imports "${name}")
    if(name STREQUAL "kernel32.dll")
      json_value(kernel32 "${headers}" imports "${dll}")
    elseif(name STREQUAL "msvcrt.dll")
      json_value(msvcrt "${headers}" imports "${dll}")
    endif()
  endforeach()
endif()
list(SORT imports)
list(REMOVE_DUPLICATES imports)
set(others ${imports})
list(REMOVE_ITEM others kernel32.dll msvcrt.dll)
if(others OR NOT imports)
  problem("imports ${imports}, not only KERNEL32.dll and msvcrt.dll")
endif()
if(DEFINITION)
  # The names after EXPORTS, without the bytes of arguments (@N).
  file(STRINGS "${DEFINITION}" lines REGEX "^[A-Za-z_][A-Za-z0-9_]*@[0-9]+$")
  list(TRANSFORM lines REPLACE "@[0-9]+$" "")
  set(taken ${kernel32} ${msvcrt})
  list(SORT lines)
  list(SORT taken)
  if(NOT imports STREQUAL "kernel32.dll" OR NOT taken STREQUAL lines)
    problem("imports ${taken} from ${imports}, not exactly what ${DEFINITION} names "
            "from kernel32.dll: ${lines}")
  endif()
endif()

foreach(kind IN ITEMS os subsystem)
  json_value(version "${headers}" ${kind}_version)
  if(version VERSION_GREATER VERSION)
    problem("its ${kind} version ${version} is newer than ${NAME} (${VERSION})")
  endif()
endforeach()

if(NOT kernel32 AND NOT msvcrt)
  message(FATAL_ERROR "no imports read from KERNEL32.dll or msvcrt.dll:\n${headers}")
endif()

# KERNEL32: what the headers leave undeclared for the oldest Windows.
set(probe "#include <windows.h>\n\nstatic const void* const imported[] = {\n")
foreach(function IN LISTS kernel32)
  string(APPEND probe "    reinterpret_cast<const void*>(&${function}),\n")
endforeach()
string(APPEND probe "};\n")
file(WRITE "${WORK}/kernel32_imports.cpp" "${probe}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
# Every error, each one a name the headers leave undeclared, and no guess
# at what else was meant.
if(COMPILER_ID STREQUAL "Clang")
  list(APPEND flags -ferror-limit=0 -fno-spell-checking)
else()
  list(APPEND flags -fmax-errors=0)
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C
          "${COMPILER}" ${flags} -fsyntax-only -Wno-unused-variable
          "-D_WIN32_WINNT=${WINNT}" "-DWINVER=${WINNT}" "${WORK}/kernel32_imports.cpp"
  RESULT_VARIABLE status OUTPUT_VARIABLE diagnostic ERROR_VARIABLE diagnostic)
# GCC: 'name' was not declared; Clang: use of undeclared identifier 'name'.
string(REGEX MATCHALL "'[A-Za-z0-9_]+' was not declared|undeclared identifier '[A-Za-z0-9_]+'"
  undeclared "${diagnostic}")
list(TRANSFORM undeclared REPLACE ".*'([A-Za-z0-9_]+)'.*" "\\1")
string(REGEX MATCHALL "error:" errors "${diagnostic}")
list(LENGTH undeclared undeclared_count)
list(LENGTH errors error_count)
if(NOT error_count EQUAL undeclared_count OR (NOT status EQUAL 0 AND error_count EQUAL 0))
  message(FATAL_ERROR "cannot read the Windows headers for the imports:\n${diagnostic}")
endif()
set(missing ${undeclared})

# msvcrt: what the oldest Windows' C runtime does not export.
# Each line of the portable listing: name, type, value, size. A function
# that the DLL exports is imported through its __imp__ symbol, of type I.
run_or_fail("read the exports of ${CRT}" OUTPUT symbols
  COMMAND "${NM}" --portability --defined-only "${CRT}")
string(REGEX MATCHALL "(^|\n)__imp__[^ \n]+ I " exported "${symbols}")
list(TRANSFORM exported REPLACE "^\n?__imp__([^ ]+) I $" "\\1")
if(NOT exported)
  message(FATAL_ERROR "no exports read from ${CRT}:\n${symbols}")
endif()
foreach(function IN LISTS msvcrt)
  if(NOT function IN_LIST exported)
    list(APPEND missing "${function}")
  endif()
endforeach()

list(LENGTH kernel32 kernel32_count)
list(LENGTH msvcrt msvcrt_count)
set(summary "${kernel32_count} functions from KERNEL32.dll, ${msvcrt_count} from msvcrt.dll")
foreach(function IN LISTS missing)
  if(NOT function IN_LIST MISSING)
    problem("imports ${function}, which ${NAME} lacks")
  endif()
endforeach()
foreach(function IN LISTS MISSING)
  if(NOT function IN_LIST missing)
    problem("the check did not find ${function} missing from ${NAME}, as it should")
  endif()
endforeach()
fail_on_problems("${IMAGE} is not fit to ship for ${NAME} and later:" "\n${headers}")
if(MISSING)
  message(STATUS "${IMAGE}: ${summary}; refused as it should be, as ${NAME} lacks ${MISSING}")
else()
  message(STATUS "${IMAGE}: PE32 console program for i386 importing ${imports}, with "
                 "DYNAMIC_BASE and NX_COMPAT; starts on ${NAME} (${VERSION}) and later: "
                 "${summary}, all present there")
endif()
