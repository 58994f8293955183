# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DREAD_IMAGE=<command> -DIMAGE=<program> -DOWN_ENTRY=ON|OFF -P elf_hardening.cmake
#
# Fails unless the Linux program IMAGE keeps the protections its link gives
# it, read from its ELF headers:
#   - PIE: a position-independent executable, loaded at a random address;
#   - NX stack: the stack segment is read-write, never executable;
#   - full RELRO: a RELRO segment, and every symbol bound before main
#     (BIND_NOW), so that the relocation tables are then read-only.
# With OWN_ENTRY, the program starts at its own entry with nothing to load
# or prepare it, so it must also ask for nothing of the sort: no dynamic
# loader (PT_INTERP), no shared library (DT_NEEDED), no relocation (nothing
# would apply it) and no initializer (nothing would call it). The headers
# are read by READ_IMAGE (read_image.py).
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

run_or_fail("read the headers of ${IMAGE}" OUTPUT headers COMMAND ${READ_IMAGE} "${IMAGE}")

foreach(key IN ITEMS format type segments stack needed flags flags_1 relocations initializers)
  json_value(${key} "${headers}" ${key})
endforeach()
if(NOT format STREQUAL "elf")
  message(FATAL_ERROR "${IMAGE} is not an ELF image:\n${headers}")
endif()
# require(<condition>... WHY <problem>): notes the problem unless the
# condition holds.
function(require)
  cmake_parse_arguments(PARSE_ARGV 0 require "" "WHY" "")
  if(NOT (${require_UNPARSED_ARGUMENTS}))
    problem("${require_WHY}")
  endif()
endfunction()
require(type STREQUAL "ET_DYN" WHY "not position-independent (${type})")
require("DF_1_PIE" IN_LIST flags_1
  WHY "position-independent, but not marked as an executable (DF_1_PIE)")
require(stack STREQUAL "RW" WHY "the stack is not read-write only (NX): `${stack}`")
require("PT_GNU_RELRO" IN_LIST segments WHY "no RELRO segment")
require("DF_BIND_NOW" IN_LIST flags WHY "not bound at start-up (only partial RELRO)")
if(OWN_ENTRY)
  if("PT_INTERP" IN_LIST segments)
    problem("asks for a dynamic loader")
  endif()
  if(needed)
    problem("needs shared libraries: ${needed}")
  endif()
  if(NOT relocations EQUAL 0)
    problem("has ${relocations} relocations, which nothing applies")
  endif()
  if(NOT initializers EQUAL 0)
    problem("has ${initializers} initializers, which nothing calls")
  endif()
endif()

fail_on_problems("${IMAGE}:" "\n${headers}")
if(OWN_ENTRY)
  message(STATUS "${IMAGE}: static PIE, NX stack, full RELRO, no loader, no shared library, "
                 "no relocation, no initializer")
else()
  message(STATUS "${IMAGE}: PIE, NX stack, full RELRO")
endif()
