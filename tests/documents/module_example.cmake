# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DPYTHON=<python> -DSOURCE=<dir> -DCOMPILER=<c++> -DGENERATOR=<generator>
#       -DPREFIX=<dir> -DWORK=<dir> -DMODE=module|fallback -P module_example.cmake
#
# README.md's example of `import subtypes;` as a reader follows it: its
# C++ block (the one that imports the module) becomes levels.cpp, and, with
# MODE module, its CMake block that asks for the component `module`
# becomes CMakeLists.txt, or, with MODE fallback, its block that falls back
# to the headers (OPTIONAL_COMPONENTS), with levels_by_header.cpp made as
# the document says; each exactly as the document holds it (tests/
# documents/blocks.py). The project is configured with COMPILER and
# GENERATOR against the development package installed in PREFIX, built
# without a warning, and run: the program must end with status 0 and print
# what its comment `// prints: ...` says.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/build")
if(MODE STREQUAL "module")
  set(project_key "REQUIRED COMPONENTS module")
else()
  set(project_key "OPTIONAL_COMPONENTS module")
endif()
foreach(file IN ITEMS "CMakeLists.txt:${project_key}" "levels.cpp:import subtypes")
  string(REPLACE ":" ";" file "${file}")
  list(GET file 0 name)
  list(GET file 1 key)
  run_or_fail("read README.md's block that holds `${key}`" OUTPUT block WORKING_DIRECTORY "${SOURCE}"
    COMMAND "${PYTHON}" tests/documents/blocks.py show README.md "${key}")
  # Its first line says the block's kind and line; the rest is its text.
  string(FIND "${block}" "\n" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${block}" ${end} -1 text)
  file(WRITE "${WORK}/${name}" "${text}")
endforeach()
file(READ "${WORK}/levels.cpp" levels)
string(REPLACE "import subtypes;" "#include <subtypes/subtype.hpp>" levels "${levels}")
file(WRITE "${WORK}/levels_by_header.cpp" "${levels}")
run_or_fail("configure the example" WORKING_DIRECTORY "${WORK}/build"
  COMMAND "${CMAKE_COMMAND}" -S "${WORK}" -B "${WORK}/build" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
run_or_fail("build the example" OUTPUT log COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build")
if(log MATCHES "warning")
  message(FATAL_ERROR "the example builds with a warning:\n${log}")
endif()
file(STRINGS "${WORK}/levels.cpp" says REGEX "// prints: ")
if(NOT says)
  message(FATAL_ERROR "README.md's example of import subtypes; says nothing of what it prints (`// prints: ...`)")
endif()
string(REGEX REPLACE ".*// prints: " "" says "${says}")
run_or_fail("run the example" OUTPUT printed COMMAND "${WORK}/build/levels")
if(NOT printed STREQUAL "${says}\n")
  message(FATAL_ERROR "the example printed `${printed}`, not `${says}`, as it says")
endif()
message(STATUS "README.md's example of import subtypes; (${MODE}) builds and runs as written")
