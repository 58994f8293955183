# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DCOMMANDS=<compile_commands.json> -DSUBTYPES=<file> -DPLAIN=<file>
#       -DWORK=<dir> -P codegen.cmake
#
# Compiles the two variants of one source, SUBTYPES as it is and PLAIN with
# PLAIN_INTEGERS defined, to optimised assembly, each with the command that
# the build's compile commands COMMANDS give for it: the program's own
# settings. Fails unless both give the same instructions (their alignment
# aside). A sanitizer's instrumentation is left out (-fsanitize=...): it
# guards the variables that each variant happens to keep on its stack, and
# the comparison is of the code the program itself asks for.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(MAKE_DIRECTORY "${WORK}")
foreach(variant IN ITEMS subtypes plain)
  string(TOUPPER "${variant}" source)
  # Assembly in place of the object file.
  compile_command(command "${COMMANDS}" "${${source}}" "${WORK}/${variant}.s")
  list(REMOVE_ITEM command -c)
  list(FILTER command EXCLUDE REGEX "^-fsanitize")
  # Optimised whatever the build type, and without debug information, whose
  # line numbers differ between the variants.
  run_or_fail("compile ${${source}}" WORKING_DIRECTORY "${command_DIRECTORY}" COMMAND
    ${command} -O2 -g0 -S -fno-asynchronous-unwind-tables)
  # Directives that name the source or the compiler say nothing about code,
  # and nor does the padding that aligns a label (GCC aligns the head of a
  # plain loop, and not always that of the same loop through an iterator).
  file(STRINGS "${WORK}/${variant}.s" lines REGEX "^[^#]")
  list(FILTER lines EXCLUDE REGEX "^[ \t]*\\.(file|ident|p2align|balign|align)[ \t]")
  # A function of the system's headers that the compiler emits as a COMDAT
  # copy, to be dropped at link unless something calls it, is no code of
  # the source's: MinGW's inline fprintf, which a check's refusal calls, is
  # emitted once the check is seen, and stays after the check is proved
  # never to fail. So is COFF's record of a symbol's type (.def ... .endef).
  #
  # Strings that no kept instruction refers to are no code either: GCC
  # emits those of a function of the library's (a refusal's line) beside the
  # function's COMDAT copy, in a section of strings named after it (ELF) or
  # in the constants (.rdata, COFF), where nothing refers to them (a link
  # that collects garbage drops them). Each such section is set aside as
  # strings_<n>, a line @strings_<n> in its place, and put back only if a
  # label it defines is used by what is kept.
  set(kept "")
  set(dropping FALSE)
  set(section "")
  set(collecting "")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*\\.(text|data|bss|section)([ \t]|$)")
      set(collecting "")
      set(dropping FALSE)
      set(section "${line}")
      if(line MATCHES ",comdat")
        set(dropping TRUE)
        set(section "")
      elseif(line MATCHES "\"aMS\"|^[ \t]*\\.section[ \t]+\\.rdata")
        math(EXPR count "${count} + 1")
        set(collecting strings_${count})
        set(strings_${count} "${line}")
        list(APPEND kept "@strings_${count}")
        set(section "")
      endif()
      continue()
    endif()
    if(collecting)
      list(APPEND ${collecting} "${line}")
      continue()
    endif()
    if(line MATCHES "^[ \t]*\\.linkonce")
      set(dropping TRUE)
      set(section "")
      continue()
    endif()
    if(dropping OR line MATCHES "^[ \t]*\\.(def|scl|endef)([ \t]|$)" OR line MATCHES "^[ \t]*\\.type[ \t]+[0-9]+$")
      continue()
    endif()
    if(section)
      list(APPEND kept "${section}")
      set(section "")
    endif()
    list(APPEND kept "${line}")
  endforeach()
  string(REPLACE ";" "\n" code "\n${kept}\n")
  set(resolved "")
  foreach(line IN LISTS kept)
    if(NOT line MATCHES "^@(strings_[0-9]+)$")
      list(APPEND resolved "${line}")
      continue()
    endif()
    set(block ${${CMAKE_MATCH_1}})
    set(used FALSE)
    foreach(defined IN LISTS block)
      if(defined MATCHES "^(\\.?L[A-Za-z]*[0-9]+):$")
        string(REPLACE "." "\\." label "${CMAKE_MATCH_1}")
        if(code MATCHES "[^A-Za-z0-9_.$\n]${label}([^A-Za-z0-9_$:]|\n)")
          set(used TRUE)
        endif()
      endif()
    endforeach()
    if(used)
      list(APPEND resolved ${block})
    endif()
  endforeach()
  string(REPLACE ";" "\n" text "\n${resolved}\n")
  # The compiler's local labels, numbered in the order they are defined
  # (a dropped function has taken numbers of its own).
  string(REGEX MATCHALL "\n\\.?L[A-Za-z]*[0-9]+:" labels "${text}")
  set(number 0)
  foreach(label IN LISTS labels)
    string(REGEX REPLACE "^\n(.*):$" "\\1" label "${label}")
    string(REPLACE "." "\\." pattern "${label}")
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "([^A-Za-z0-9_.$])${pattern}([^A-Za-z0-9_$])" "\\1<label ${number}>\\2" text
      "${text}")
  endforeach()
  string(STRIP "${text}" ${variant})
endforeach()

get_filename_component(name "${WORK}" NAME)
if(NOT subtypes STREQUAL plain)
  message(FATAL_ERROR "${name}: the subtype's code does not compile to the instructions of "
                      "its plain variant.\nsubtypes:\n${subtypes}\n\nplain integers:\n${plain}")
endif()
message(STATUS "${name}: the subtype's code compiles to the same instructions as its "
               "plain variant:\n${subtypes}")
