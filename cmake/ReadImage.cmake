# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# How the checks read what the shipped images and packages record:
# tests/checks/read_image.py and packaging/read_package.py, run by
# SUBTYPES_PYTHON (cmake/Python.cmake), which must have the libraries that
# read each image format (Debian's python3-pefile and python3-pyelftools).
#
# subtypes_read_image_command(<variable>)
#   Puts in <variable> the command that prints what an image's headers say,
#   as JSON: a list to put in front of the image's path.
# subtypes_read_package_command(<variable>)
#   The same for the command that prints the entries of a package, each
#   with its type and mode.
function(subtypes_read_image_command variable)
  if(NOT DEFINED CACHE{SUBTYPES_PYTHON_HAS_READERS})
    execute_process(COMMAND "${SUBTYPES_PYTHON}" -c "import pefile, elftools"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${SUBTYPES_PYTHON} has no pefile or no elftools: install "
                          "python3-pefile and python3-pyelftools")
    endif()
    set(SUBTYPES_PYTHON_HAS_READERS TRUE CACHE INTERNAL "")
  endif()
  set(${variable} "${SUBTYPES_PYTHON}" "${PROJECT_SOURCE_DIR}/tests/checks/read_image.py"
    PARENT_SCOPE)
endfunction()

function(subtypes_read_package_command variable)
  subtypes_read_image_command(python)
  list(GET python 0 python)
  set(${variable} "${python}" "${PROJECT_SOURCE_DIR}/packaging/read_package.py" PARENT_SCOPE)
endfunction()
