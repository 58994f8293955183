# cmake -DREADELF=<readelf> -DIMAGE=<program> -DSTATIC=ON|OFF -P elf_hardening.cmake
#
# Fails unless the Linux program IMAGE keeps the protections its link gives
# it, read from its ELF headers:
#   - PIE: a position-independent executable, loaded at a random address;
#   - NX stack: the stack segment is read-write, never executable;
#   - full RELRO: a RELRO segment, and every symbol bound before main
#     (BIND_NOW), so that the relocation tables are then read-only.
# With STATIC, it must also load nothing at start-up: no dynamic loader
# (INTERP) and no shared library (NEEDED).
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

run_or_fail("read the headers of ${IMAGE}" OUTPUT headers
  COMMAND "${READELF}" --file-header --program-headers --dynamic --wide "${IMAGE}")

function(require pattern what)
  if(NOT headers MATCHES "${pattern}")
    problem("${what}")
  endif()
endfunction()
function(forbid pattern what)
  if(headers MATCHES "${pattern}")
    problem("${what}")
  endif()
endfunction()

require("Type:[ \t]+DYN " "not position-independent")
require("FLAGS_1\\)[^\n]* PIE" "position-independent, but not marked as an executable (PIE)")
require("GNU_STACK[^\n]* RW  " "the stack is not read-write only (NX)")
require("GNU_RELRO" "no RELRO segment")
require("\\(FLAGS\\)[^\n]*BIND_NOW" "not bound at start-up (only partial RELRO)")
if(STATIC)
  forbid("INTERP" "asks for a dynamic loader")
  forbid("\\(NEEDED\\)" "needs shared libraries")
endif()

fail_on_problems("${IMAGE}:" "\n${headers}")
if(STATIC)
  message(STATUS "${IMAGE}: static PIE, NX stack, full RELRO, no loader, no shared library")
else()
  message(STATUS "${IMAGE}: PIE, NX stack, full RELRO")
endif()
