# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# The notices the packages carry. Every file of every package is the
# project's own, under the MIT License (LICENSE): the program links nothing
# of others (cmake/ReleaseLink.cmake), and the development package holds
# the project's headers and CMake files.
#
# SUBTYPES_NOTICES is, on Linux, packaging/copyright in the build tree: the
# packages' copyright file in Debian's machine-readable format 1.0, one
# stanza that gives every file the project's copyright and licence, and the
# licence's text in full, written from LICENSE when the build is configured.
# On Windows the ZIP carries LICENSE itself, as LICENSE.txt
# (cmake/Packaging.cmake).
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" licence_lines)
list(FILTER licence_lines INCLUDE REGEX "^Copyright ")
list(LENGTH licence_lines holders)
if(NOT holders EQUAL 1)
  message(FATAL_ERROR "LICENSE names ${holders} copyright lines, not one")
endif()
string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" SUBTYPES_COPYRIGHT "${licence_lines}")

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(FIND "${licence}" "Permission" begin)
if(begin LESS 0)
  message(FATAL_ERROR "LICENSE holds no MIT licence text (no line that begins `Permission`)")
endif()
string(SUBSTRING "${licence}" ${begin} -1 licence)
string(STRIP "${licence}" licence)
# As a multi-line value of the format: each line indented by one space, an
# empty line written as a lone full stop.
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")

if(NOT WIN32)
  set(SUBTYPES_NOTICES "${PROJECT_BINARY_DIR}/packaging/copyright")
  file(CONFIGURE OUTPUT "${SUBTYPES_NOTICES}" @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Source: the source archive ${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz of the release

Files: *
Copyright: ${SUBTYPES_COPYRIGHT}
License: MIT

License: MIT
 ${licence}
")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
endif()
