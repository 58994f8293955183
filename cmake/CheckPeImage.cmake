# cmake -DOBJDUMP=<objdump> -DIMAGE=<exe> -P CheckPeImage.cmake
#
# Fails unless IMAGE is a 32-bit x86 Windows console program that imports
# only DLLs every Windows installation has (so it starts on a machine with
# nothing else installed) and keeps address-space randomisation and
# data-execution prevention.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${OBJDUMP}" -p "${IMAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE headers)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${IMAGE} failed:\n${headers}")
endif()

set(problems)
foreach(required IN ITEMS
    "file format pei-i386"
    "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)"
    "[ \t]DYNAMIC_BASE\n"
    "[ \t]NX_COMPAT\n")
  if(NOT headers MATCHES "${required}")
    list(APPEND problems "lacks `${required}`")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(TRANSFORM imports TOLOWER)
list(SORT imports)
list(REMOVE_DUPLICATES imports)
if(NOT imports STREQUAL "kernel32.dll;msvcrt.dll")
  list(APPEND problems "imports ${imports}, not exactly KERNEL32.dll and msvcrt.dll")
endif()

if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${IMAGE}:\n  ${problems}\n\n${headers}")
endif()
message(STATUS "${IMAGE}: PE32 console program for i386 importing ${imports}, with DYNAMIC_BASE and NX_COMPAT")
