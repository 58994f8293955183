# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DCOMPILER=<c++> -DID=GNU|Clang -DIMPORTS=ON|OFF -DINCLUDE=<include folder>
#       -DUNIT=<subtypes.cppm> -DWORK=<dir> -P module_interface.cmake
#
# The module's interface unit compiled by the compiler itself, where the
# build cannot make the module (CMake before 3.28): GCC with -fmodules-ts,
# Clang with --precompile; then, with IMPORTS (a compiler whose imports
# the library supports: GCC 16, Clang 17 and later), a unit that imports
# it, stores into a subtype and reads one, compiled against what that
# made. Either failing fails the check with the compiler's words.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/importer.cpp" [[
import subtypes;

using indextype = subtypes::subtype<1, 10>;

int stored(int runtime) {
  indextype index = 5;
  index = indextype::clamped(runtime);
  subtypes::array<int, indextype> values{};
  values[index] = runtime;
  return values[index] + index;
}
]])
set(flags -std=c++20 "-I${INCLUDE}")
if(ID STREQUAL "GNU")
  set(interface -fmodules-ts -c -x c++ "${UNIT}" -o subtypes.o)
  set(importer -fmodules-ts -c importer.cpp -o importer.o)
else()
  set(interface --precompile "${UNIT}" -o subtypes.pcm)
  set(importer -fmodule-file=subtypes=subtypes.pcm -c importer.cpp -o importer.o)
endif()
run_or_fail("compile the module's interface unit ${UNIT}" WORKING_DIRECTORY "${WORK}"
  COMMAND "${COMPILER}" ${flags} ${interface})
if(NOT IMPORTS)
  message(STATUS "the module's interface unit compiles")
  return()
endif()
run_or_fail("compile a unit that imports the module" WORKING_DIRECTORY "${WORK}"
  COMMAND "${COMPILER}" ${flags} ${importer})
message(STATUS "the module's interface unit compiles, and a unit that imports it")
