# cmake -DCOMPILER=<c++> [-DFLAGS=<flags>] -DINCLUDE=<dir> -DSOURCE=<file> -DWORK=<dir>
#       -P CompareCodegen.cmake
#
# Compiles SOURCE to optimised assembly twice, as it is and with
# PLAIN_INTEGERS defined, and fails unless both give the same instructions.
cmake_minimum_required(VERSION 3.25)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(MAKE_DIRECTORY "${WORK}")
foreach(variant IN ITEMS subtypes plain)
  set(define)
  if(variant STREQUAL "plain")
    set(define -DPLAIN_INTEGERS)
  endif()
  execute_process(
    COMMAND "${COMPILER}" ${flags} -std=c++20 -O2 -S -fno-asynchronous-unwind-tables
            "-I${INCLUDE}" ${define} "${SOURCE}" -o "${WORK}/${variant}.s"
    RESULT_VARIABLE status
    ERROR_VARIABLE diagnostic)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot compile ${SOURCE} (${variant}):\n${diagnostic}")
  endif()
  # Directives that name the source or the compiler say nothing about code.
  file(STRINGS "${WORK}/${variant}.s" lines REGEX "^[^#]" )
  list(FILTER lines EXCLUDE REGEX "^[ \t]*\\.(file|ident)[ \t]")
  string(REPLACE ";" "\n" ${variant} "${lines}")
endforeach()

if(NOT subtypes STREQUAL plain)
  message(FATAL_ERROR "a widening store does not compile to a plain store.\n"
                      "subtypes:\n${subtypes}\n\nplain integers:\n${plain}")
endif()
message(STATUS "a widening store compiles to the same instructions as a plain store:\n${subtypes}")
