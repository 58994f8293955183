# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# SUBTYPES_PYTHON: the one Python that runs every script of the build, its
# tests and its release (the link check, the package readers, the bill of
# materials): Debian's own /usr/bin/python3, the interpreter that the
# release's build record names with its package, never another python3 that
# PATH may find first. scripts/release.sh reads it from the build
# (packaging/release).
find_program(SUBTYPES_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH
  DOC "The Python 3 that runs the build's scripts (Debian's python3)")
if(NOT SUBTYPES_PYTHON)
  message(FATAL_ERROR "No /usr/bin/python3: install Debian's python3, or set SUBTYPES_PYTHON")
endif()
