# cmake -DREADELF=<readelf> -DIMAGE=<program> -DSTATIC=ON|OFF
#       -P CheckElfHardening.cmake
#
# Fails unless the Linux program IMAGE keeps the protections its link gives
# it: a position-independent image (randomised address), a non-executable
# stack, and full RELRO (relocations read-only, all bound before main). With
# STATIC, it must also load nothing at start-up: no dynamic loader and no
# shared library at all.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${READELF}" --file-header --program-headers --dynamic --wide "${IMAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE headers)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} ${IMAGE} failed:\n${headers}")
endif()

set(problems)
function(require pattern what)
  if(NOT headers MATCHES "${pattern}")
    set(problems ${problems} "${what}" PARENT_SCOPE)
  endif()
endfunction()
function(forbid pattern what)
  if(headers MATCHES "${pattern}")
    set(problems ${problems} "${what}" PARENT_SCOPE)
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

if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${IMAGE}:\n  ${problems}\n\n${headers}")
endif()
if(STATIC)
  message(STATUS "${IMAGE}: static PIE, NX stack, full RELRO, no loader, no shared library")
else()
  message(STATUS "${IMAGE}: PIE, NX stack, full RELRO")
endif()
