# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# The Python the checks of images and packages run with (tests/*/test_*.py,
# which read images through tests/shared/read_image.py and packages through
# packaging/read_package.py): SUBTYPES_PYTHON (cmake/Python.cmake), which
# must have the libraries that read each image format (Debian's
# python3-pefile and python3-pyelftools).
#
# subtypes_image_readers(<variable>)
#   Puts SUBTYPES_PYTHON in <variable>, once it is known to have them; fails,
#   saying what to install, if it has not.
function(subtypes_image_readers variable)
  if(NOT DEFINED CACHE{SUBTYPES_PYTHON_HAS_READERS})
    execute_process(COMMAND "${SUBTYPES_PYTHON}" -c "import pefile, elftools"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${SUBTYPES_PYTHON} has no pefile or no elftools: install "
                          "python3-pefile and python3-pyelftools")
    endif()
    set(SUBTYPES_PYTHON_HAS_READERS TRUE CACHE INTERNAL "")
  endif()
  set(${variable} "${SUBTYPES_PYTHON}" PARENT_SCOPE)
endfunction()
