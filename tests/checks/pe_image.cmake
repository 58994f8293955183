# cmake -DOBJDUMP=<objdump> -DNM=<nm> -DCOMPILER=<c++> -DCOMPILER_ID=GNU|Clang [-DFLAGS=<flags>]
#       -DCRT=<import library>
#       -DVERSION=<major.minor> -DWINNT=<_WIN32_WINNT value> -DNAME=<name>
#       -DIMAGE=<exe> -DWORK=<dir> [-DMISSING=<function;...>] -P pe_image.cmake
#
# Fails unless IMAGE is a 32-bit x86 Windows console program that starts on
# a bare installation of every Windows it claims, from the oldest, NAME
# (version VERSION, _WIN32_WINNT value WINNT), on. It must:
#   - import only DLLs every Windows installation has (KERNEL32.dll and
#     msvcrt.dll), so that it needs nothing else installed, and nothing
#     from the newer C runtimes (ucrtbase, api-ms-win-*, vcruntime);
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
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

run_or_fail("read the headers of ${IMAGE}" OUTPUT headers COMMAND "${OBJDUMP}" -p "${IMAGE}")

foreach(required IN ITEMS
    "file format pei-i386"
    "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)"
    "[ \t]DYNAMIC_BASE\n"
    "[ \t]NX_COMPAT\n")
  if(NOT headers MATCHES "${required}")
    problem("lacks `${required}`")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(TRANSFORM imports TOLOWER)
list(SORT imports)
list(REMOVE_DUPLICATES imports)
if(NOT imports STREQUAL "kernel32.dll;msvcrt.dll")
  problem("imports ${imports}, not exactly KERNEL32.dll and msvcrt.dll")
endif()

foreach(kind IN ITEMS OSystem Subsystem)
  if(NOT headers MATCHES "Major${kind}Version[ \t]+([0-9]+)\n[^\n]*Minor${kind}Version[ \t]+([0-9]+)")
    problem("no ${kind} version in the header")
    continue()
  endif()
  set(version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  if(version VERSION_GREATER VERSION)
    problem("${kind} version ${version} is newer than ${NAME} (${VERSION})")
  endif()
endforeach()

# The import tables: a "DLL Name:" line, then a line for each function.
set(kernel32)
set(msvcrt)
set(dll)
string(REPLACE "\n" ";" lines "${headers}")
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
  elseif(line MATCHES "^[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)$")
    if(dll STREQUAL "kernel32.dll")
      list(APPEND kernel32 "${CMAKE_MATCH_1}")
    elseif(dll STREQUAL "msvcrt.dll")
      list(APPEND msvcrt "${CMAKE_MATCH_1}")
    endif()
  elseif(line MATCHES "^[ \t]*$")
    set(dll)
  endif()
endforeach()
if(NOT kernel32 OR NOT msvcrt)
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
run_or_fail("read the exports of ${CRT}" OUTPUT symbols COMMAND "${NM}" --defined-only "${CRT}")
string(REGEX MATCHALL " I __imp__[^\n]+" exported "${symbols}")
list(TRANSFORM exported REPLACE "^ I __imp__" "")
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
