# cmake -DCOMPILER=<c++> -DFLAGS=<compiler flags;...> -DSOURCE=<file> -DWORK=<dir>
#       -P codegen.cmake
#
# Compiles SOURCE to optimised assembly with FLAGS, the program's own, twice:
# as it is and with PLAIN_INTEGERS defined. Fails unless both give the same
# instructions. A sanitizer's instrumentation is left out (-fsanitize=...):
# it guards the variables that each variant happens to keep on its stack,
# and the comparison is of the code the program itself asks for.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

set(flags ${FLAGS})
list(FILTER flags EXCLUDE REGEX "^-fsanitize")

file(MAKE_DIRECTORY "${WORK}")
foreach(variant IN ITEMS subtypes plain)
  set(define)
  if(variant STREQUAL "plain")
    set(define -DPLAIN_INTEGERS)
  endif()
  # Optimised whatever the build type, and without debug information, whose
  # line numbers differ between the variants.
  run_or_fail("compile ${SOURCE} (${variant})" COMMAND
    "${COMPILER}" ${flags} -O2 -g0 -S -fno-asynchronous-unwind-tables ${define}
    "${SOURCE}" -o "${WORK}/${variant}.s")
  # Directives that name the source or the compiler say nothing about code.
  file(STRINGS "${WORK}/${variant}.s" lines REGEX "^[^#]")
  list(FILTER lines EXCLUDE REGEX "^[ \t]*\\.(file|ident)[ \t]")
  string(REPLACE ";" "\n" ${variant} "${lines}")
endforeach()

if(NOT subtypes STREQUAL plain)
  message(FATAL_ERROR "a widening store does not compile to a plain store.\n"
                      "subtypes:\n${subtypes}\n\nplain integers:\n${plain}")
endif()
message(STATUS "a widening store compiles to the same instructions as a plain store:\n${subtypes}")
