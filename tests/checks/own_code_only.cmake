# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DGUARD=<command> -DMAP=<link map> -DOWN=<build tree> -DWORK=<dir> -P own_code_only.cmake
#
# The program's link may take only the project's own code. GUARD is the
# check the build runs after each link (cmake/own_code_only.py); it must
# accept the program's own map, MAP, and refuse, naming what is not the
# project's own:
#   - the map with a start file of the C runtime loaded,
#   - with a member of the C library taken,
#   - with a shared library loaded,
#   - the map itself, with the build tree not given as the project's own;
# and it must refuse a map that names no file at all.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${MAP}" map)

# run_case(<name> <map text> <own tree> <expected refusal, or "">)
function(run_case name text own expected)
  file(WRITE "${WORK}/${name}.map" "${text}")
  execute_process(COMMAND ${GUARD} --map "${WORK}/${name}.map" --own "${own}"
      --directory "${OWN}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      problem("${name}: refused, saying\n${output}")
    endif()
  elseif(status EQUAL 0)
    problem("${name}: accepted")
  elseif(NOT output MATCHES "${expected}")
    problem("${name}: refused without naming `${expected}`:\n${output}")
  endif()
endfunction()

run_case(as_linked "${map}" "${OWN}" "")
run_case(start_file "${map}\nLOAD /usr/lib/crt1.o\n" "${OWN}" "\n  /usr/lib/crt1.o")
run_case(library_member "${map}\n/usr/lib/libc.a(filedoalloc.o)\n                              main.o (_IO_file_doallocate)\n"
  "${OWN}" "\n  /usr/lib/libc.a[(]filedoalloc.o[)]")
run_case(shared_library "${map}\nLOAD /usr/lib/libc.so.6\n" "${OWN}" "\n  /usr/lib/libc.so.6")
run_case(own_code_not_known "${map}" "${WORK}/elsewhere" "not the project's own")
run_case(no_file "Memory Configuration\n" "${OWN}" "names no file")

fail_on_problems("the link of the program is not held to the project's own code:")
