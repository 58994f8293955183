# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Read by CPack for every generator before it makes a package
# (CPACK_PROJECT_CONFIG_FILE, cmake/Packaging.cmake), and so by the steps
# it runs after (cmake/cpack/).

# The time of every entry, and of the steps' own, is the build's time stamp,
# and a ZIP's local times are UTC's.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SUBTYPES_EPOCH}")
set(ENV{TZ} UTC0)
# Each .deb's description gives its own summary, on its first line: CPack
# puts the project's in front of it unless the summary is its default.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
endif()
# Each archive holds one folder, as an archive of one component would not.
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
