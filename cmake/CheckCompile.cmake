# cmake -DCOMPILER=<c++> [-DFLAGS=<flags>] -DINCLUDE=<dir> -DSOURCE=<file> -DSTORES=<code>
#       -DEXPECT=compiles|refused [-DPATTERNS=<regex;...>] [-DMAX_LINES=<n>]
#       -P CheckCompile.cmake
#
# Compiles SOURCE with STORES defined. A case that compiles must do so
# without a word; a refused one must fail with a diagnostic that matches every
# pattern (so that a typo or a missing header cannot pass for a refusal) and
# takes at most MAX_LINES lines.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND "${COMPILER}" ${flags} -std=c++20 -fsyntax-only "-I${INCLUDE}" "-DSTORES=${STORES}" "${SOURCE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE diagnostic
  ERROR_VARIABLE diagnostic)

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0 OR NOT diagnostic STREQUAL "")
    message(FATAL_ERROR "`${STORES}` should compile cleanly:\n${diagnostic}")
  endif()
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "`${STORES}` compiled but should be refused")
endif()
foreach(pattern IN LISTS PATTERNS)
  if(NOT diagnostic MATCHES "${pattern}")
    message(FATAL_ERROR "`${STORES}` was refused, but the diagnostic lacks `${pattern}`:\n${diagnostic}")
  endif()
endforeach()
if(MAX_LINES)
  string(REGEX MATCHALL "\n" newlines "${diagnostic}")
  list(LENGTH newlines lines)
  if(lines GREATER MAX_LINES)
    message(FATAL_ERROR "`${STORES}`: the diagnostic takes ${lines} lines, more than ${MAX_LINES}:\n${diagnostic}")
  endif()
endif()
message(STATUS "`${STORES}` was refused as expected")
