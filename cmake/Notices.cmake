# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# What the program is made of, and the notices its packages carry.
#
# The linker writes a map of the program (subtypes.map beside it in the
# build tree): every object and archive member that went in. After each
# link, packaging/third_party.py reads it, finds the Debian package of each
# file that is not the project's own, and fails the build unless
# packaging/components accounts for its source package and the file. From
# what it found it writes, in packaging/ in the build tree:
#   components.json  the components of the program: each Debian source
#                    package, its version, what was taken from it, its
#                    copyright and licence (the release's bill of materials
#                    is made from it, scripts/release.sh);
#   on Linux         copyright, the program package's copyright file in
#                    Debian's machine-readable format: the project's files,
#                    then each component linked into the program, and every
#                    licence, pointed to in /usr/share/common-licenses or in
#                    full; development/copyright, the same for the
#                    development package, which holds the project's files
#                    alone; built-using, the value of the program .deb's
#                    Built-Using field (cmake/cpack/reproducible_archives.cmake);
#   on Windows       windows/NOTICES.txt, the same facts with every licence
#                    text in full, ASCII with Windows line ends.
#
# SUBTYPES_NOTICES         the program package's notices (copyright or NOTICES.txt)
# SUBTYPES_DEV_NOTICES     the development package's copyright file (Linux)
# SUBTYPES_BUILT_USING     the file that holds the program .deb's Built-Using
# SUBTYPES_COMPONENTS      components.json
# SUBTYPES_LINK_MAP        the program's link map (a generator expression)
# SUBTYPES_NOTICES_COMMAND the command that writes notices, but for its
#                          --table and what it is to read and write
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(SUBTYPES_LINK_MAP "$<TARGET_FILE_DIR:subtypes>/subtypes.map")
target_link_options(subtypes PRIVATE "LINKER:-Map=${SUBTYPES_LINK_MAP}")

set(staged "${PROJECT_BINARY_DIR}/packaging")
set(SUBTYPES_COMPONENTS "${staged}/components.json")
set(SUBTYPES_NOTICES_COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/packaging/third_party.py"
  --license "${PROJECT_SOURCE_DIR}/LICENSE" --name "${PROJECT_NAME}" --version "${PROJECT_VERSION}")
set(notices_command ${SUBTYPES_NOTICES_COMMAND} --table "${PROJECT_SOURCE_DIR}/packaging/components")
set(notices_depends "${PROJECT_SOURCE_DIR}/packaging/third_party.py"
  "${PROJECT_SOURCE_DIR}/packaging/components" "${PROJECT_SOURCE_DIR}/LICENSE")

if(WIN32)
  set(SUBTYPES_NOTICES "${staged}/windows/NOTICES.txt")
  set(program subtypes.exe)
  set(format text)
  set(outputs "${SUBTYPES_NOTICES}" "${SUBTYPES_COMPONENTS}")
  set(built_using)
else()
  set(SUBTYPES_NOTICES "${staged}/copyright")
  set(SUBTYPES_DEV_NOTICES "${staged}/development/copyright")
  set(SUBTYPES_BUILT_USING "${staged}/built-using")
  set(program "${CMAKE_INSTALL_BINDIR}/subtypes")
  set(format deb)
  set(outputs "${SUBTYPES_NOTICES}" "${SUBTYPES_COMPONENTS}" "${SUBTYPES_BUILT_USING}")
  set(built_using --built-using "${SUBTYPES_BUILT_USING}")
  add_custom_command(OUTPUT "${SUBTYPES_DEV_NOTICES}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${staged}/development"
    COMMAND ${notices_command} --format deb --notices "${SUBTYPES_DEV_NOTICES}"
    DEPENDS ${notices_depends}
    COMMENT "Writing the development package's copyright file"
    VERBATIM)
endif()

get_filename_component(notices_folder "${SUBTYPES_NOTICES}" DIRECTORY)
add_custom_command(OUTPUT ${outputs}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${notices_folder}"
  COMMAND ${notices_command} --format ${format} --notices "${SUBTYPES_NOTICES}"
    --map "${SUBTYPES_LINK_MAP}" --own "${PROJECT_BINARY_DIR}" --program "${program}"
    --components "${SUBTYPES_COMPONENTS}" ${built_using}
  DEPENDS subtypes ${notices_depends}
  COMMENT "Reading what the program is made of from its link, and writing its notices"
  VERBATIM)
add_custom_target(notices ALL DEPENDS ${outputs} ${SUBTYPES_DEV_NOTICES})
