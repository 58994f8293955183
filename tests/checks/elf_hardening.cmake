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
if(NOT type STREQUAL "ET_DYN")
  problem("not position-independent (${type})")
endif()
if(NOT "DF_1_PIE" IN_LIST flags_1)
  problem("position-independent, but not marked as an executable (DF_1_PIE)")
endif()
if(NOT stack STREQUAL "RW")
  problem("the stack is not read-write only (NX): `${stack}`")
endif()
if(NOT "PT_GNU_RELRO" IN_LIST segments)
  problem("no RELRO segment")
endif()
if(NOT "DF_BIND_NOW" IN_LIST flags)
  problem("not bound at start-up (only partial RELRO)")
endif()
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
