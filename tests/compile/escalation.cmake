# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DCOMPILER=<g++> -DINCLUDE=<include folder> -DOPTION=<option> -DFORM=<name> -DSTORE=<code>
#       -DWORK=<dir> -P escalation.cmake
#
# A store through a standard template that GCC 14 and later, escalating,
# do not refuse at compile time (STORE, on a subtype 1 .. 10 named
# `indextype` and an int `runtime` known only at run time), built by
# COMPILER at -O0 and at -O2:
#   - with OPTION, which the library's switch subtypes::compile_time_refusals
#     gives a program that links it, as a program and as a shared library:
#     each build refused at compile time, as a consteval call that is not a
#     constant;
#   - without it, as a program: the build still fails, at compile time or
#     at link (where the compiler called a constructor it never emitted),
#     and the check says which; as a shared library, refused at compile
#     time, or built and then refused when a program loads it (dlopen), so
#     that the store never runs either way.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(source "${WORK}/${FORM}.cpp")
file(WRITE "${source}" "#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <subtypes/subtype.hpp>
using indextype = subtypes::subtype<1, 10>;
#ifdef LIBRARY
int stores(int runtime) {
#else
int main(int runtime, char**) {
#endif
  ${STORE};
  return runtime;
}
")

# build(<what> <options>...): sets `status`, `output` and `built` (whether
# the program or library exists afterwards).
function(build what)
  set(target "${WORK}/${what}")
  file(REMOVE "${target}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${COMPILER}" -std=c++20 "-I${INCLUDE}" ${ARGN}
      "${source}" -o "${target}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(status "${status}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  if(EXISTS "${target}")
    set(built TRUE PARENT_SCOPE)
  else()
    set(built FALSE PARENT_SCOPE)
  endif()
endfunction()

# load(<library>): sets `loaded` to whether a program loads the shared
# library, resolving every symbol at once, and `said` to why it cannot. The
# loader is built on first use: where a shared library cannot be built with
# a symbol left undefined (a Windows DLL), nothing is loaded.
function(load library)
  set(loader "${WORK}/load")
  if(NOT EXISTS "${loader}")
    file(WRITE "${WORK}/load.cpp" "#include <dlfcn.h>
#include <cstdio>
int main(int, char** argv) {
  if (dlopen(argv[1], RTLD_NOW) == nullptr) {
    std::fprintf(stderr, \"%s\\n\", dlerror());
    return 1;
  }
  return 0;
}
")
    execute_process(COMMAND "${COMPILER}" "${WORK}/load.cpp" -o "${loader}" -ldl
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the library was built, and cannot be loaded here: no loader:\n${output}")
    endif()
  endif()
  execute_process(COMMAND "${loader}" "${library}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(STRIP "${output}" output)
  if(status EQUAL 0)
    set(loaded TRUE PARENT_SCOPE)
  else()
    set(loaded FALSE PARENT_SCOPE)
  endif()
  set(said "${output}" PARENT_SCOPE)
endfunction()

set(report "")
foreach(level IN ITEMS -O0 -O2)
  foreach(kind IN ITEMS program library)
    set(kind_options "")
    if(kind STREQUAL "library")
      set(kind_options -DLIBRARY -fPIC -shared)
    endif()
    build(${kind}${level} ${level} ${OPTION} ${kind_options})
    if(status EQUAL 0 OR built)
      problem("with ${OPTION}, ${level}, the ${kind} was built")
    elseif(NOT output MATCHES "is not a constant expression" OR output MATCHES "undefined reference")
      problem("with ${OPTION}, ${level}, the ${kind} was not refused at compile time:\n${output}")
    else()
      string(APPEND report "  ${level} ${kind} with ${OPTION}: refused at compile time\n")
    endif()
  endforeach()
  build(unescalated${level} ${level})
  if(status EQUAL 0 OR built)
    problem("without ${OPTION}, ${level}, the program was built")
  elseif(output MATCHES "undefined reference")
    string(APPEND report "  ${level} program without it: refused at link\n")
  else()
    string(APPEND report "  ${level} program without it: refused at compile time\n")
  endif()
  build(unescalated_library${level} ${level} -DLIBRARY -fPIC -shared)
  if(NOT built AND output MATCHES "undefined reference")
    string(APPEND report "  ${level} library without it: refused at link\n")
  elseif(NOT built)
    string(APPEND report "  ${level} library without it: refused at compile time\n")
  else()
    load("${WORK}/unescalated_library${level}")
    if(loaded)
      problem("without ${OPTION}, ${level}, the library was built and loaded")
    else()
      string(APPEND report "  ${level} library without it: built, and refused when loaded (${said})\n")
    endif()
  endif()
endforeach()
fail_on_problems("`${STORE}`:")
message(STATUS "`${STORE}`:\n${report}")
