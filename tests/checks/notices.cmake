# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DNOTICES=<command> -DTABLE=<packaging/components> -DMAP=<link map>
#       -DOWN=<build tree> -DCOMPONENTS=<components.json> -DWORK=<dir> -P notices.cmake
#
# What the build says the program is made of holds only while the table of
# components accounts for every file the link took. NOTICES is the command
# that reads a link map (packaging/third_party.py and its fixed arguments);
# it is run on the program's own map, MAP, with tables that each lack one
# thing that the build found (COMPONENTS) in the program, and must refuse
# each, naming it:
#   - a source package that the table does not name,
#   - an archive or object that the table does not name for its source,
#   - a licence that the package's copyright file no longer states,
#   - and, with the build tree not given as the project's own, the
#     program's own object, which no Debian package holds.
# With the table as it stands, it must write the notices.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${TABLE}" table)
file(READ "${COMPONENTS}" facts)
json_value(components "${facts}" components)
list(LENGTH components count)
if(count EQUAL 0)
  message(FATAL_ERROR "${COMPONENTS} names no component: the link took nothing of others?")
endif()
list(GET components 0 first)
json_value(source "${first}" source)
json_value(files "${first}" files)
list(GET files 0 file)
json_value(file "${file}" file)
regex_escape(source_pattern "${source}")
regex_escape(file_pattern "${file}")

# run_case(<name> <table text> <own tree> <expected refusal, or "">)
function(run_case name text own expected)
  file(WRITE "${WORK}/${name}.table" "${text}")
  execute_process(COMMAND ${NOTICES} --table "${WORK}/${name}.table" --map "${MAP}" --own "${own}"
      --notices "${WORK}/${name}.notices"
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

run_case(as_it_stands "${table}" "${OWN}" "")

string(REGEX REPLACE "(^|\n)Source: ([^\n]* )?${source_pattern}( [^\n]*)?\n([^\n]+\n)*" "\\1"
  without_source "${table}")
run_case(without_source "${without_source}" "${OWN}"
  "${source_pattern}, which packaging/components does not name")

string(REGEX REPLACE "(\nSource: ([^\n]* )?${source_pattern}( [^\n]*)?\nFiles: ([^\n]* )?)${file_pattern}( |\n)"
  "\\1\\5" without_file "${table}")
run_case(without_file "${without_file}" "${OWN}"
  "${file_pattern}: from .*a file that packaging/components does not name for ${source_pattern}")

string(REGEX REPLACE "(\nSource: ([^\n]* )?${source_pattern}( [^\n]*)?\n([^\n]+\n)*)Evidence: [^\n]*"
  "\\1Evidence: a licence that no copyright file states" licence_changed "${table}")
run_case(licence_changed "${licence_changed}" "${OWN}" "no longer says 'a licence that no")

run_case(own_code_not_known "${table}" "${WORK}/elsewhere" "no installed Debian package holds it")

fail_on_problems("the components of ${MAP} are not held to packaging/components:")
