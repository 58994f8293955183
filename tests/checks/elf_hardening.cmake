# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DREAD_IMAGE=<command> -DIMAGE=<program> -DSTATIC=ON|OFF -P elf_hardening.cmake
#
# Fails unless the Linux program IMAGE keeps the protections its link gives
# it, read from its ELF headers:
#   - PIE: a position-independent executable, loaded at a random address;
#   - NX stack: the stack segment is read-write, never executable;
#   - full RELRO: a RELRO segment, and every symbol bound before main
#     (BIND_NOW), so that the relocation tables are then read-only.
# With STATIC, it must also load nothing at start-up: no dynamic loader
# (PT_INTERP) and no shared library (DT_NEEDED). The headers are read by
# READ_IMAGE (read_image.py).
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

run_or_fail("read the headers of ${IMAGE}" OUTPUT headers COMMAND ${READ_IMAGE} "${IMAGE}")

foreach(key IN ITEMS format type segments stack needed flags flags_1)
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
if(STATIC)
  if("PT_INTERP" IN_LIST segments)
    problem("asks for a dynamic loader")
  endif()
  if(needed)
    problem("needs shared libraries: ${needed}")
  endif()
endif()

fail_on_problems("${IMAGE}:" "\n${headers}")
if(STATIC)
  message(STATUS "${IMAGE}: static PIE, NX stack, full RELRO, no loader, no shared library")
else()
  message(STATUS "${IMAGE}: PIE, NX stack, full RELRO")
endif()
