# cmake -DCOMPILER=<c++> [-DFLAGS=<flags>] -DINCLUDE=<dir> -DTEMPLATE=<file>
#       -DWORK=<dir> -DNAME=<case> -DSTORES=<code> [-DEVALUATE=ON]
#       -DEXPECT=compiles|refused [-DPATTERNS=<regex;...>] [-DMAX_LINES=<n>]
#       -P CheckCompile.cmake
#
# Writes TEMPLATE out with STORES in place of @STORES@ and compiles it, with
# EVALUATE defined if asked. A case that compiles must do so without a word;
# a refused one must fail with a diagnostic that matches every pattern (so
# that a typo or a missing header cannot pass for a refusal) and, if
# MAX_LINES is given, takes at most that many lines.
cmake_minimum_required(VERSION 3.25)
file(READ "${TEMPLATE}" source)
string(REPLACE "@STORES@" "${STORES}" source "${source}")
set(case_file "${WORK}/${NAME}.cpp")
file(WRITE "${case_file}" "${source}")

separate_arguments(flags UNIX_COMMAND "${FLAGS}")
if(EVALUATE)
  list(APPEND flags -DEVALUATE)
endif()
execute_process(
  COMMAND "${COMPILER}" ${flags} -std=c++20 -fsyntax-only "-I${INCLUDE}" "${case_file}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE diagnostic
  ERROR_VARIABLE diagnostic)

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0 OR NOT diagnostic STREQUAL "")
    message(FATAL_ERROR "`${STORES}` should compile cleanly:\n${diagnostic}")
  endif()
  message(STATUS "`${STORES}` compiles")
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
message(STATUS "`${STORES}` was refused as expected:\n${diagnostic}")
