# What is installed, and how CPack makes the release packages from it
# (`cpack --preset <preset>`, or the package step of a workflow), in
# build/<preset>/packages/:
#
#   Windows  subtypes-<version>-win32.zip: the program at the top, beside the
#            README and the licence as README.txt and LICENSE.txt, with
#            Windows line ends, so that any Notepad reads them.
#   Linux    subtypes-<version>-linux-<processor>.tar.gz and
#            subtypes_<version>_<architecture>.deb: the program in bin/, its
#            manual page, and in share/doc/subtypes/ the licence as Debian's
#            copyright file, the changelog and the README; the .tar.gz under
#            one folder named as the file, the .deb under /usr.
#
# Beside them, SHA256SUMS lists every package with its checksum
# (cmake/cpack/checksums.cmake). How every package comes out byte for byte
# the same from every build is cmake/Reproducible.cmake's.
#
# The program is stripped. The texts shipped on Linux are what Debian asks
# for: the manual page, the changelog and the README compressed without a
# name or a time stamp inside. The sources of the manual page and the
# changelog are in packaging/.
#
# package_case(<zip|tgz|deb> <program> [ROOT] [WINE] [LINTIAN [KNOWN <tag>...]]
#              FILES <path>...)
#   Registers the test package.<kind>, labelled `package`: the package holds
#   exactly FILES (in the .zip and the .tar.gz, under their one folder), its
#   program at <program> is stripped and runs from it as a user would run it
#   (tests/checks/package.cmake): with ROOT as the root of the unpacked tree,
#   with WINE in a Wine prefix of its own. With LINTIAN, lintian must find
#   no error and no warning but the KNOWN ones.
# checksums_case(<name>)
#   Registers the test <name>, labelled `package`: SHA256SUMS lists every
#   package exactly once, with its right checksum (tests/checks/checksums.cmake).
set(SUBTYPES_PACKAGE_CONTACT "the subtypes authors <authors@subtypes.invalid>" CACHE STRING
  "Who the packages name as their maintainer, as 'Name <address>'")

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(staged "${PROJECT_BINARY_DIR}/packaging")

# On Windows the program stands at the top of what is installed, beside its
# README and licence, as a user who unpacks it expects.
if(WIN32)
  install(TARGETS subtypes RUNTIME DESTINATION . COMPONENT program)
  foreach(text IN ITEMS README.md LICENSE)
    get_filename_component(name "${text}" NAME_WE)
    file(READ "${PROJECT_SOURCE_DIR}/${text}" content)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE "${staged}/${name}.txt" "${content}")
    install(FILES "${staged}/${name}.txt" DESTINATION . COMPONENT documents)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE")
  set(CPACK_GENERATOR ZIP)
else()
  install(TARGETS subtypes RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT program)
  set(docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${docdir}" RENAME copyright
    COMPONENT documents)

  # Compressed as Debian does it: best compression, no name or time inside.
  configure_file("${packaging}/subtypes.1.in" "${staged}/subtypes.1" @ONLY)
  configure_file("${packaging}/changelog.in" "${staged}/changelog" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/README.md" "${staged}/README.md" COPYONLY)
  set(compressed)
  foreach(text IN ITEMS subtypes.1 changelog README.md)
    add_custom_command(OUTPUT "${staged}/${text}.gz"
      COMMAND gzip -9 --no-name --force --keep "${staged}/${text}"
      DEPENDS "${staged}/${text}"
      COMMENT "Compressing ${text}"
      VERBATIM)
    list(APPEND compressed "${staged}/${text}.gz")
  endforeach()
  add_custom_target(documents ALL DEPENDS ${compressed})
  install(FILES "${staged}/subtypes.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
    COMPONENT documents)
  install(FILES "${staged}/changelog.gz" "${staged}/README.md.gz" DESTINATION "${docdir}"
    COMPONENT documents)

  # Debian's name for the processor the program is built for, which need not
  # be the one that builds it.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  else()
    execute_process(COMMAND dpkg --print-architecture
      OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(CPACK_GENERATOR TGZ DEB)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
  set(CPACK_DEBIAN_FILE_NAME
    "${PROJECT_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

set(CPACK_PACKAGE_VENDOR "the subtypes authors")
set(CPACK_PACKAGE_CONTACT "${SUBTYPES_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION
  "A console program that exercises assignment between two range-bounded
subtypes of the 32-bit signed integer, one admitting 1 to 10 and one
admitting 1 to 100. It stores 5, then 7, in a variable of each, reads
nothing, writes nothing and always exits with status 0.")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
list(APPEND CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack/checksums.cmake")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

function(package_case kind program)
  cmake_parse_arguments(PARSE_ARGV 2 case "ROOT;WINE;LINTIAN" "" "KNOWN;FILES")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/package/${kind}")
  # CPack's own name for the package and for the one folder an archive holds.
  set(top "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME}")
  set(files ${case_FILES})
  if(kind STREQUAL "deb")
    set(package "${CPACK_DEBIAN_FILE_NAME}")
    set(top)
  else()
    set(extension .zip)
    if(kind STREQUAL "tgz")
      set(extension .tar.gz)
    endif()
    set(package "${top}${extension}")
    list(TRANSFORM files PREPEND "${top}/")
    set(program "${top}/${program}")
  endif()
  set(wine)
  if(case_WINE)
    subtypes_wine_command(wine "${work}/wine" win32)
  endif()
  set(lintian)
  if(case_LINTIAN)
    find_program(LINTIAN lintian REQUIRED)
    set(lintian "${LINTIAN}")
  endif()
  subtypes_read_image_command(read_image)
  add_test(NAME package.${kind}
    COMMAND "${CMAKE_COMMAND}" "-DPACKAGE=${CPACK_PACKAGE_DIRECTORY}/${package}"
      "-DWORK=${work}" "-DFILES=${files}" "-DPROGRAM=${program}" "-DREAD_IMAGE=${read_image}"
      "-DTOP=${top}"
      "-DROOT=${case_ROOT}" "-DWINE=${wine}" "-DLINTIAN=${lintian}" "-DLINTIAN_KNOWN=${case_KNOWN}"
      -P "${PROJECT_SOURCE_DIR}/tests/checks/package.cmake")
  set_tests_properties(package.${kind} PROPERTIES LABELS package)
endfunction()

function(checksums_case name)
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" "-DPACKAGES=${CPACK_PACKAGE_DIRECTORY}"
      -P "${PROJECT_SOURCE_DIR}/tests/checks/checksums.cmake")
  set_tests_properties(${name} PROPERTIES LABELS package)
endfunction()
