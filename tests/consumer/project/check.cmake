# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# The consumer's own checks, one a run (-DCHECK=...):
#   widening  -DOBJCOPY -DSUBTYPE -DPLAIN -DWORK: the .text of the object
#             SUBTYPE, a widening store between subtypes, is that of PLAIN,
#             the same store between plain integers, byte for byte, and
#             not empty;
#   inside    -DPROGRAM -DARGUMENT: PROGRAM ARGUMENT ends with status 0,
#             writing nothing;
#   outside   -DPROGRAM -DARGUMENT: it ends with another status, and writes
#             exactly the line of a refused store on standard error;
#   refused   -DBUILD -DTARGET -DPATTERN: building TARGET in BUILD fails,
#             with a diagnostic that matches PATTERN.
if(CHECK STREQUAL "widening")
  foreach(variant IN ITEMS SUBTYPE PLAIN)
    execute_process(COMMAND "${OBJCOPY}" -O binary --only-section=.text "${${variant}}"
      "${WORK}/widening_${variant}.text" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(SIZE "${WORK}/widening_PLAIN.text" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "the plain store compiled to no code")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
    "${WORK}/widening_SUBTYPE.text" "${WORK}/widening_PLAIN.text" RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the widening store is not compiled to a plain store")
  endif()
elseif(CHECK STREQUAL "inside" OR CHECK STREQUAL "outside")
  execute_process(COMMAND "${PROGRAM}" "${ARGUMENT}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(CHECK STREQUAL "inside" AND NOT (status STREQUAL "0" AND output STREQUAL "" AND errors STREQUAL ""))
    message(FATAL_ERROR "storing ${ARGUMENT} ended with status ${status} and wrote `${output}${errors}`")
  elseif(CHECK STREQUAL "outside")
    if(status STREQUAL "0")
      message(FATAL_ERROR "storing ${ARGUMENT} into 1 .. 10 ended with status 0")
    elseif(NOT errors STREQUAL "subtype range check failed: ${ARGUMENT} is outside 1 .. 10\n")
      message(FATAL_ERROR "storing ${ARGUMENT} wrote, on standard error: `${errors}`")
    endif()
  endif()
elseif(CHECK STREQUAL "refused")
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target "${TARGET}"
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiled")
  elseif(NOT log MATCHES "${PATTERN}")
    message(FATAL_ERROR "${TARGET} was refused, but not for /${PATTERN}/:\n${log}")
  endif()
else()
  message(FATAL_ERROR "no check ${CHECK}")
endif()
