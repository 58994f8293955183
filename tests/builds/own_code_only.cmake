# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DGUARD=<command> -DMAP=<link map> -DDIRECTORY=<dir> -DSCRIPT=<linker script>
#       -DINPUTS=<files> -DCOMPILER=<driver> -DFLAGS=<flags> -DLINK_FLAGS=<flags>
#       -DOPTIONS=<link options> -DAR=<the toolchain's ar>
#       -DOBJECT_SUFFIX=<.o|.obj> -DPROGRAM_SUFFIX=<"" or .exe> -DSYMBOL_PREFIX=<"" or _>
#       -DWINDOWS=<ON|OFF>
#       -DWORK=<dir in the build tree> -P own_code_only.cmake
#
# The program's link may take exactly what the build gives it, INPUTS (its
# objects, and on Windows the import library made from the project's
# definition), and nothing else. GUARD is the check the build runs after
# each link (cmake/own_code_only.py); it must accept the program's own map,
# MAP (linked in DIRECTORY, by SCRIPT), and refuse, naming what it took
# beside its inputs, every route by which code of others can reach the
# link. Each route is a real link: the program's inputs, linked by COMPILER
# with FLAGS, LINK_FLAGS and the program's own link OPTIONS, and foreign code by that
# route, which must then be in the program (its marker found in the file),
# unless the link itself refuses it. A few maps are written rather than
# linked: what a link through the C runtime would show.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# check_map(<name> <map> <folder linked in> <inputs> <expected refusal, or "">)
#   Runs the check on the map, as the build runs it on the program's.
function(check_map name map directory inputs expected)
  execute_process(COMMAND ${GUARD} --map "${map}" --script "${SCRIPT}"
      --directory "${directory}" --input ${inputs}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      problem("${name}: refused, saying\n${output}")
    endif()
  elseif(status EQUAL 0)
    problem("${name}: accepted")
  elseif(NOT output MATCHES "${expected}")
    problem("${name}: refused without naming `${expected}`:\n${output}")
  else()
    string(REGEX MATCH "\n  [^\n]*" named "${output}")
    string(STRIP "${named}" named)
    message(STATUS "${name}: refused, naming ${named}")
  endif()
endfunction()

# written_case(<name> <map text> <expected refusal>)
function(written_case name text expected)
  file(WRITE "${WORK}/${name}.map" "${text}")
  check_map(${name} "${WORK}/${name}.map" "${DIRECTORY}" "${INPUTS}" "${expected}")
endfunction()

# --- The program's own link, and maps of what a C runtime brings ---------------
file(READ "${MAP}" map)
check_map(as_linked "${MAP}" "${DIRECTORY}" "${INPUTS}" "")
written_case(start_file "${map}\nLOAD /usr/lib/crt1.o\n" "\n  /usr/lib/crt1.o [(]loaded")
written_case(library_member
  "Archive member included to satisfy reference by file (symbol)\n\n/usr/lib/libc.a(filedoalloc.o)\n                              main.o (_IO_file_doallocate)\n\n${map}"
  "\n  /usr/lib/libc.a[(]filedoalloc.o[)] [(]an archive member")
written_case(shared_library "${map}\nLOAD /usr/lib/libc.so.6\n" "\n  /usr/lib/libc.so.6 [(]loaded")
written_case(no_file "Memory Configuration\n" "names no file")
# The inputs as given must be all the check allows: without the program's
# own objects, its own map is refused, naming them.
set(imports_only "${INPUTS}")
list(FILTER imports_only EXCLUDE REGEX "${OBJECT_SUFFIX}$")
list(APPEND imports_only "${WORK}/elsewhere${OBJECT_SUFFIX}")
list(GET INPUTS 0 first_object)
get_filename_component(first_object_name "${first_object}" NAME)
check_map(own_code_not_known "${MAP}" "${DIRECTORY}" "${imports_only}"
  "${first_object_name} [(]loaded")

# --- Foreign code, by every route to a real link ---------------------------------
set(marker "foreign code, not the project's own")
set(symbol "${SYMBOL_PREFIX}subtypes_foreign")
file(WRITE "${WORK}/foreign.cpp"
  "extern \"C\" [[gnu::used]] const char subtypes_foreign[] = \"${marker}\";\n")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
run_or_fail("compile the foreign code" COMMAND "${COMPILER}" ${flags} -c "${WORK}/foreign.cpp"
  -o "${WORK}/foreign${OBJECT_SUFFIX}")
set(foreign "${WORK}/foreign${OBJECT_SUFFIX}")

# route_case(<name> <expected refusal> <link argument>...)
#   Links the program's inputs with the arguments, in WORK/<name>/; the
#   program must then hold what matches route_marker.
set(route_marker "foreign code|FOREIGN!")
function(route_case name expected)
  set(folder "${WORK}/${name}")
  file(MAKE_DIRECTORY "${folder}")
  set(options "${OPTIONS}")
  set(arguments "${ARGN}")
  # A script of the route's own takes the place of the program's.
  if(arguments MATCHES "^-Wl,-T,")
    list(FILTER options EXCLUDE REGEX "^-Wl,-T,")
  endif()
  execute_process(COMMAND "${COMPILER}" ${flags} ${link_flags} ${options} ${INPUTS} ${arguments}
      -o "${folder}/program${PROGRAM_SUFFIX}" "-Wl,-Map=${folder}/program.map"
    WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT EXISTS "${folder}/program.map")
    problem("${name}: the link wrote no map (status ${status}):\n${log}")
    return()
  endif()
  if(status EQUAL 0)
    file(STRINGS "${folder}/program${PROGRAM_SUFFIX}" found REGEX "${route_marker}")
    if(NOT found)
      problem("${name}: the route brought no foreign code into the program")
    endif()
  else()
    string(STRIP "${log}" log)
    message(STATUS "${name}: the link itself refused it:\n${log}")
  endif()
  check_map(${name} "${folder}/program.map" "${folder}" "${INPUTS}" "${expected}")
endfunction()

# An object copied, or hard-linked, into the build tree.
file(MAKE_DIRECTORY "${WORK}/tree")
file(COPY_FILE "${foreign}" "${WORK}/tree/copied${OBJECT_SUFFIX}")
route_case(copied_object "copied${OBJECT_SUFFIX} [(]loaded" "${WORK}/tree/copied${OBJECT_SUFFIX}")
file(CREATE_LINK "${foreign}" "${WORK}/tree/linked${OBJECT_SUFFIX}")
route_case(hard_linked_object "linked${OBJECT_SUFFIX} [(]loaded" "${WORK}/tree/linked${OBJECT_SUFFIX}")
# An archive found by a search of the linker's own (-L -l), and a thin one,
# whose members the map names by their own paths.
run_or_fail("make an archive" COMMAND "${AR}" rcs "${WORK}/tree/libforeign.a" "${foreign}")
route_case(library_search "libforeign.a [(]loaded" "-L${WORK}/tree" -lforeign "-Wl,-u,${symbol}")
run_or_fail("make a thin archive" COMMAND "${AR}" rcT "${WORK}/tree/libthin.a" "${foreign}")
route_case(thin_archive "libthin.a [(]loaded.*foreign${OBJECT_SUFFIX} [(]an archive member"
  "${WORK}/tree/libthin.a" "-Wl,-u,${symbol}")
# Objects whose paths hold a space, an unknown suffix or none, and a file
# taken as raw bytes.
file(MAKE_DIRECTORY "${WORK}/tree/with space")
file(COPY_FILE "${foreign}" "${WORK}/tree/with space/foreign${OBJECT_SUFFIX}")
route_case(space_in_path "with space/foreign${OBJECT_SUFFIX} [(]loaded"
  "${WORK}/tree/with space/foreign${OBJECT_SUFFIX}")
file(COPY_FILE "${foreign}" "${WORK}/tree/foreign.O")
route_case(unknown_suffix "foreign.O [(]loaded" "${WORK}/tree/foreign.O")
file(COPY_FILE "${foreign}" "${WORK}/tree/foreign")
route_case(no_suffix "tree/foreign [(]loaded" "${WORK}/tree/foreign")
file(WRITE "${WORK}/tree/blob" "${marker}")
route_case(raw_bytes "tree/blob [(]loaded" -Wl,-b,binary "${WORK}/tree/blob" -Wl,-b,default)
# Linker scripts: one given as an input, which loads an object, and one of
# another's in place of the link's own, whose data statements write bytes.
file(WRITE "${WORK}/tree/input.ld" "INPUT(\"${foreign}\")\n")
route_case(script_input "input.ld [(]loaded" "${WORK}/tree/input.ld")
file(READ "${SCRIPT}" script)
string(REGEX REPLACE "([*][(][.]text[^)]*[)])" "\\1 QUAD(0x214e474945524f46)" script "${script}")
file(WRITE "${WORK}/tree/other.ld" "${script}")
route_case(script_statements "QUAD 0x214e474945524f46 [(]a data statement"
  "-Wl,-T,${WORK}/tree/other.ld")
if(WINDOWS)
  # A library by MinGW's other name for it, and one of Windows' own import
  # libraries, as CMake names them for every program by default.
  file(MAKE_DIRECTORY "${WORK}/tree/windows")
  file(COPY_FILE "${WORK}/tree/libforeign.a" "${WORK}/tree/windows/foreign.lib")
  route_case(library_by_windows_name "foreign.lib [(]loaded" "-L${WORK}/tree/windows"
    -lforeign "-Wl,-u,${symbol}")
  set(route_marker "GetTickCount")
  route_case(system_import_library "libkernel32.a [(]loaded" -lkernel32 -Wl,-u,_GetTickCount@0)
endif()

fail_on_problems("the link of the program is not held to what the build gives it:")
