# How the checks of the shipped images read them: tests/checks/read_image.py,
# run by a Python 3 that has the libraries it reads each format with
# (Debian's python3-pefile and python3-pyelftools).
#
# subtypes_read_image_command(<variable>)
#   Puts in <variable> the command that prints what an image's headers say,
#   as JSON: a list to put in front of the image's path.
function(subtypes_python_has_readers result python)
  execute_process(COMMAND "${python}" -c "import pefile, elftools"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(subtypes_read_image_command variable)
  find_program(SUBTYPES_PYTHON NAMES python3 VALIDATOR subtypes_python_has_readers
    DOC "A Python 3 with pefile and elftools (Debian's python3-pefile, python3-pyelftools)")
  if(NOT SUBTYPES_PYTHON)
    message(FATAL_ERROR "No Python 3 with pefile and elftools: install python3-pefile and "
                        "python3-pyelftools, or set SUBTYPES_PYTHON")
  endif()
  set(${variable} "${SUBTYPES_PYTHON}" "${PROJECT_SOURCE_DIR}/tests/checks/read_image.py"
    PARENT_SCOPE)
endfunction()
