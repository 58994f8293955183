# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Run by CPack after it has made its packages (CPACK_POST_BUILD_SCRIPTS).
#
# Keeps SHA256SUMS in the packages folder: one line per package, in the
# format of sha256sum, sorted by name, so that `sha256sum -c SHA256SUMS`
# checks a download. It lists the packages of this build
# (CPACK_SUBTYPES_PACKAGES, cmake/Packaging.cmake) that are in the folder:
# those that CPack has just made with their new checksums, those that an
# earlier run of it made (CPack runs this once per generator) as they were.
# Files of another version that an older build left there are not listed.
set(list "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(made)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  if(NOT name IN_LIST CPACK_SUBTYPES_PACKAGES)
    message(FATAL_ERROR "CPack made ${name}, which is not one of the build's packages "
                        "(cmake/Packaging.cmake): ${CPACK_SUBTYPES_PACKAGES}")
  endif()
  file(SHA256 "${package}" sum)
  list(APPEND made "${name}")
  set(line_${name} "${sum}  ${name}")
endforeach()
set(names ${made})
if(EXISTS "${list}")
  file(STRINGS "${list}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+  (.+)$" AND NOT CMAKE_MATCH_1 IN_LIST made
       AND CMAKE_MATCH_1 IN_LIST CPACK_SUBTYPES_PACKAGES
       AND EXISTS "${CPACK_PACKAGE_DIRECTORY}/${CMAKE_MATCH_1}")
      list(APPEND names "${CMAKE_MATCH_1}")
      set(line_${CMAKE_MATCH_1} "${line}")
    endif()
  endforeach()
endif()
list(SORT names)
set(content)
foreach(name IN LISTS names)
  string(APPEND content "${line_${name}}\n")
endforeach()
file(WRITE "${list}" "${content}")
message(STATUS "Checksums: ${list}")
