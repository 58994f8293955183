# cmake -DCOMPILER=<c++> -DFLAGS=<compiler flags;...> -DTEMPLATE=<file> -DWORK=<dir>
#       -DNAME=<case> -DSTORES=<code> [-DEVALUATE=ON] -DEXPECT=compiles|refused
#       [-DPATTERNS=<regex;...>] [-DMAX_LINES=<n>] -P compile.cmake
#
# Writes TEMPLATE out with STORES in place of @STORES@ and compiles it with
# FLAGS, the program's own (its standard, include folders, definitions and
# warnings), its warnings as errors, and with EVALUATE defined if asked.
#   - A case that compiles must do so without a word: no error, no warning.
#   - A refused case must fail with a diagnostic that matches every pattern
#     (so that a typo or a missing header cannot pass for the refusal) and,
#     with MAX_LINES, takes at most that many lines.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

file(READ "${TEMPLATE}" source)
string(REPLACE "@STORES@" "${STORES}" source "${source}")
set(case_file "${WORK}/${NAME}.cpp")
file(WRITE "${case_file}" "${source}")

set(flags ${FLAGS})
if(EVALUATE)
  list(APPEND flags -DEVALUATE)
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${COMPILER}" ${flags} -fsyntax-only "${case_file}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE diagnostic
  ERROR_VARIABLE diagnostic)

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0 OR NOT diagnostic STREQUAL "")
    message(FATAL_ERROR "`${STORES}` should compile without a word:\n${diagnostic}")
  endif()
  message(STATUS "`${STORES}` compiles")
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "`${STORES}` compiled but should be refused")
endif()
foreach(pattern IN LISTS PATTERNS)
  if(NOT diagnostic MATCHES "${pattern}")
    problem("the diagnostic lacks `${pattern}`")
  endif()
endforeach()
if(MAX_LINES)
  string(REGEX MATCHALL "\n" newlines "${diagnostic}")
  list(LENGTH newlines lines)
  if(lines GREATER MAX_LINES)
    problem("the diagnostic takes ${lines} lines, more than ${MAX_LINES}")
  endif()
endif()
fail_on_problems("`${STORES}` was refused, but:" "${diagnostic}")
message(STATUS "`${STORES}` was refused as expected:\n${diagnostic}")
