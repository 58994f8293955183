# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# What is installed, and how CPack makes the release packages from it
# (`cpack --preset <preset>`, the package step of a dist-<platform>
# workflow, or the test package.make), in
# build/<preset>/packages/. This module holds every setting of CPack and
# the steps it runs once the packages are made.
#
#   Windows  subtypes-<version>-win32.zip: under one folder named as the
#            file, the program beside the README, the program's own
#            document (PROGRAM.md), the licence and the changelog as
#            README.txt, PROGRAM.txt, LICENSE.txt and CHANGES.txt, with
#            Windows line ends, so that any Notepad reads them.
#   Linux    the program: subtypes-<version>-linux-<processor>.tar.gz and
#            subtypes_<version>_<architecture>.deb: the program in bin/, its
#            manual page, and in share/doc/subtypes/ the licence as Debian's
#            copyright file, the changelog, the README and PROGRAM.md, and lintian's
#            overrides for it, with their reasons;
#            the development package, the same for every processor:
#            subtypes-dev-<version>.tar.gz and libsubtypes-dev_<version>_all.deb:
#            what include/CMakeLists.txt installs (the header, the CMake
#            package, the pkg-config file), and in share/doc/libsubtypes-dev/
#            the licence, the changelog, the README and the reference
#            (REFERENCE.md);
#            each .tar.gz under one folder named as the file, each .deb
#            under /usr.
#
# Each file a package holds is named once, by subtypes_package_file()
# (cmake/PackageContents.cmake): that makes its install rule and adds it to
# the list that the package tests compare a package with. Every file that
# `cmake --install` puts under the prefix, both packages' together, is
# listed in packaging/files in the build tree, one path a line, for the
# release test's install check. Beside it, packaging/release gives the
# release script the version, time stamp and maintainer of the build.
#
# The README the packages carry is README.md without the part marked as
# being for the sources (between the lines `<!-- sources -->` and
# `<!-- /sources -->`), which names what only the sources hold. The program
# is stripped. The texts shipped on Linux are what Debian asks for: the
# manual page, the changelog and the README compressed without a name or a
# time stamp inside. The sources of the manual page and the changelog are
# in packaging/.
#
# Once CPack has made the packages, it runs two steps, in this order
# (CPACK_POST_BUILD_SCRIPTS):
#   1. cmake/cpack/reproducible_archives.cmake makes each package again from
#      what it holds, with every folder 0755 and every file 0644, or 0755 if
#      executable, whatever the umask, in an order and with times that do
#      not depend on the machine (cmake/Reproducible.cmake says why);
#   2. cmake/cpack/checksums.cmake writes SHA256SUMS beside them, one line
#      per package, over the packages as the first step left them.
# The packages' maintainer is, unless set, the one who made the latest
# entry of the changelog (cmake/Reproducible.cmake reads it).
set(SUBTYPES_PACKAGE_CONTACT "" CACHE STRING
  "Who the packages name as their maintainer, as 'Name <address>' (empty: the changelog's latest entry's)")
if(SUBTYPES_PACKAGE_CONTACT STREQUAL "")
  set(SUBTYPES_PACKAGE_CONTACT "${SUBTYPES_CHANGELOG_MAINTAINER}")
endif()

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(staged "${PROJECT_BINARY_DIR}/packaging")

# Writes <content> to <file>, leaving the file as it is when it already
# holds it, so that what is made from it is not made again.
function(subtypes_stage_text file content)
  file(WRITE "${file}.new" "${content}")
  configure_file("${file}.new" "${file}" COPYONLY)
  file(REMOVE "${file}.new")
endfunction()

# --- The texts, staged in the build tree as the packages carry them ---------

# The README, but for its part for the sources.
file(READ "${PROJECT_SOURCE_DIR}/README.md" readme)
set(opening "<!-- sources -->\n")
set(closing "<!-- /sources -->\n")
string(FIND "${readme}" "${opening}" begin)
string(FIND "${readme}" "${closing}" end)
if(begin LESS 0 OR end LESS begin)
  message(FATAL_ERROR "README.md has no part marked <!-- sources --> ... <!-- /sources -->")
endif()
string(SUBSTRING "${readme}" 0 ${begin} before)
string(LENGTH "${closing}" length)
math(EXPR after "${end} + ${length}")
string(SUBSTRING "${readme}" ${after} -1 rest)
string(REGEX REPLACE "^\n+" "" rest "${rest}")
subtypes_stage_text("${staged}/README.md" "${before}${rest}")
configure_file("${packaging}/changelog.in" "${staged}/changelog" COPYONLY)
configure_file("${PROJECT_SOURCE_DIR}/REFERENCE.md" "${staged}/REFERENCE.md" COPYONLY)
# PROGRAM.md, with the fingerprints of the maintainer's key in place of its
# mark for them, read from packaging/signing-key.asc where the sources hold
# one (packaging/key_fingerprints.py), so that they are never typed.
file(READ "${PROJECT_SOURCE_DIR}/PROGRAM.md" program_text)
set(mark "<!-- the key's fingerprints -->\n")
string(FIND "${program_text}" "${mark}" at)
if(at LESS 0)
  message(FATAL_ERROR "PROGRAM.md has no line ${mark}where the key's fingerprints go")
endif()
set(fingerprints "")
# (Looked for again at each build, so that a key committed later is read.)
file(GLOB key CONFIGURE_DEPENDS "${packaging}/signing-key.asc")
if(key)
  execute_process(COMMAND "${SUBTYPES_PYTHON}" "${packaging}/key_fingerprints.py"
      "${packaging}/signing-key.asc"
    OUTPUT_VARIABLE keys ERROR_VARIABLE error RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the fingerprints of packaging/signing-key.asc: ${error}")
  endif()
  if(keys MATCHES "\n")
    string(REPLACE "\n" "`, `" keys "${keys}")
    set(fingerprints "The key's fingerprints, its own first and then its subkeys': `${keys}`.\n")
  else()
    set(fingerprints "The key's fingerprint: `${keys}`.\n")
  endif()
endif()
string(REPLACE "${mark}" "${fingerprints}" program_text "${program_text}")
subtypes_stage_text("${staged}/PROGRAM.md" "${program_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/PROGRAM.md"
  ${key})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE")
# (REFERENCE.md, copied by configure_file, is watched by it.)

if(WIN32)
  # Under the names a Windows user opens, with Windows line ends.
  set(windows_texts README.txt PROGRAM.txt LICENSE.txt CHANGES.txt)
  set(windows_sources "${staged}/README.md" "${staged}/PROGRAM.md" "${PROJECT_SOURCE_DIR}/LICENSE"
    "${staged}/changelog")
  foreach(name source IN ZIP_LISTS windows_texts windows_sources)
    file(READ "${source}" content)
    string(REPLACE "\n" "\r\n" content "${content}")
    subtypes_stage_text("${staged}/windows/${name}" "${content}")
  endforeach()
else()
  # Compressed as Debian does it: best compression, no name or time inside.
  configure_file("${packaging}/subtypes.1.in" "${staged}/subtypes.1" @ONLY)
  set(compressed)
  foreach(text IN ITEMS subtypes.1 changelog README.md PROGRAM.md REFERENCE.md)
    add_custom_command(OUTPUT "${staged}/${text}.gz"
      COMMAND gzip -9 --no-name --force --keep "${staged}/${text}"
      DEPENDS "${staged}/${text}"
      COMMENT "Compressing ${text}"
      VERBATIM)
    list(APPEND compressed "${staged}/${text}.gz")
  endforeach()
  add_custom_target(documents ALL DEPENDS ${compressed})
endif()

# --- What each package holds -------------------------------------------------

if(WIN32)
  # The program stands at the top of what is installed, beside its texts, as
  # a user who unpacks it expects.
  subtypes_package_file(program subtypes.exe PROGRAM)
  # Authenticode, the signature Windows checks: with
  # SUBTYPES_AUTHENTICODE_CERTIFICATE and SUBTYPES_AUTHENTICODE_KEY, PEM
  # files of a code-signing certificate (followed by its chain) and of its
  # private key, the program as installed, stripped, is signed by
  # osslsigncode (SHA-256, at the time stamp), inside the file itself. With
  # SUBTYPES_AUTHENTICODE_SIGNATURE, a signature taken from a signed program
  # (osslsigncode extract-signature -pem), it is attached instead, and must be
  # that program's: so a rebuild to compare with a signed release gives its
  # program the release's signature. Each may be given to the install too
  # (cmake -D...=... -P cmake_install.cmake); with none, nothing is signed,
  # and the packages are what they always were.
  set(SUBTYPES_AUTHENTICODE_CERTIFICATE "" CACHE FILEPATH
    "A code-signing certificate, with its chain, in PEM, to sign the Windows program with")
  set(SUBTYPES_AUTHENTICODE_KEY "" CACHE FILEPATH "The private key of that certificate, in PEM")
  set(SUBTYPES_AUTHENTICODE_SIGNATURE "" CACHE FILEPATH
    "A signature of the Windows program, in PEM, taken from a signed one, to attach to it")
  # (In variables of names that no install rule compares with: the rules
  # test the component by name, and an unset policy would read a variable
  # of that name.)
  install(CODE "
    set(authenticode_certificate [[${SUBTYPES_AUTHENTICODE_CERTIFICATE}]])
    set(authenticode_key [[${SUBTYPES_AUTHENTICODE_KEY}]])
    set(authenticode_signature [[${SUBTYPES_AUTHENTICODE_SIGNATURE}]])
    set(authenticode_epoch [[${SUBTYPES_EPOCH}]])
    set(authenticode_program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/subtypes.exe\")
" COMPONENT program)
  install(CODE [[
    foreach(authenticode_setting IN ITEMS certificate key signature)
      string(TOUPPER "SUBTYPES_AUTHENTICODE_${authenticode_setting}" authenticode_given)
      if(DEFINED ${authenticode_given})
        set(authenticode_${authenticode_setting} "${${authenticode_given}}")
      endif()
    endforeach()
    if(authenticode_certificate OR authenticode_key OR authenticode_signature)
      find_program(authenticode_osslsigncode osslsigncode)
      if(NOT authenticode_osslsigncode)
        message(FATAL_ERROR "signing the Windows program needs osslsigncode: "
                            "install it as root with: apt-get install osslsigncode")
      endif()
      if(authenticode_signature)
        # Verified against the certificates it carries: it must be this
        # program's; whether those are to be trusted is its user's question.
        find_program(authenticode_openssl openssl)
        if(NOT authenticode_openssl)
          message(FATAL_ERROR "attaching a signature to the Windows program needs openssl: "
                              "install it as root with: apt-get install openssl")
        endif()
        execute_process(COMMAND "${authenticode_openssl}" pkcs7
            -in "${authenticode_signature}" -print_certs -out "${authenticode_program}.certificates"
          RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
        if(status EQUAL 0)
          execute_process(COMMAND "${authenticode_osslsigncode}" attach-signature
              -sigin "${authenticode_signature}" -CAfile "${authenticode_program}.certificates"
              -in "${authenticode_program}" -out "${authenticode_program}.signed"
            RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
        endif()
        file(REMOVE "${authenticode_program}.certificates")
      elseif(NOT EXISTS "${authenticode_certificate}" OR NOT EXISTS "${authenticode_key}")
        message(FATAL_ERROR "signing the Windows program needs both a certificate and its key, "
                            "as PEM files: '${authenticode_certificate}', '${authenticode_key}'")
      else()
        execute_process(COMMAND "${authenticode_osslsigncode}" sign
            -certs "${authenticode_certificate}" -key "${authenticode_key}"
            -h sha256 -n subtypes -time "${authenticode_epoch}"
            -in "${authenticode_program}" -out "${authenticode_program}.signed"
          RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
      endif()
      if(NOT status EQUAL 0)
        file(REMOVE "${authenticode_program}.signed")
        message(FATAL_ERROR "osslsigncode cannot sign ${authenticode_program}:\n${log}")
      endif()
      file(RENAME "${authenticode_program}.signed" "${authenticode_program}")
      file(CHMOD "${authenticode_program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      message(STATUS "Signed (Authenticode): ${authenticode_program}")
    endif()
]] COMPONENT program)
  foreach(name IN LISTS windows_texts)
    subtypes_package_file(program "${name}" "${staged}/windows/${name}")
  endforeach()
else()
  set(docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  subtypes_package_file(program "${CMAKE_INSTALL_BINDIR}/subtypes" PROGRAM)
  subtypes_package_file(program "${CMAKE_INSTALL_MANDIR}/man1/subtypes.1.gz" "${staged}/subtypes.1.gz")
  subtypes_package_file(program "${docdir}/copyright" "${SUBTYPES_NOTICES}")
  subtypes_package_file(program "${docdir}/changelog.gz" "${staged}/changelog.gz")
  subtypes_package_file(program "${docdir}/README.md.gz" "${staged}/README.md.gz")
  subtypes_package_file(program "${docdir}/PROGRAM.md.gz" "${staged}/PROGRAM.md.gz")
  # What lintian finds in the program and does not apply to it, with why.
  subtypes_package_file(program "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides/subtypes"
    "${packaging}/subtypes.lintian-overrides")
  # The development package's own texts, beside what include/CMakeLists.txt
  # gives it.
  set(devdocdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/lib${PROJECT_NAME}-dev")
  subtypes_package_file(development "${devdocdir}/copyright" "${SUBTYPES_NOTICES}")
  subtypes_package_file(development "${devdocdir}/changelog.gz" "${staged}/changelog.gz")
  subtypes_package_file(development "${devdocdir}/README.md.gz" "${staged}/README.md.gz")
  subtypes_package_file(development "${devdocdir}/REFERENCE.md.gz" "${staged}/REFERENCE.md.gz")
endif()

# --- CPack -------------------------------------------------------------------

set(CPACK_PACKAGE_VENDOR "the subtypes authors")
set(CPACK_PACKAGE_CONTACT "${SUBTYPES_PACKAGE_CONTACT}")
# What the program's packages say of it: the README's opening paragraph,
# its one home, without the Markdown of its names; CMake's description of
# the project (CMakeLists.txt) is the summary beside it.
if(NOT readme MATCHES "^# [^\n]+\n\n(([^\n]+\n)+)\n")
  message(FATAL_ERROR "README.md opens with no title and paragraph, which the packages describe "
                      "the program by")
endif()
string(STRIP "${CMAKE_MATCH_1}" CPACK_PACKAGE_DESCRIPTION)
string(REPLACE "`" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  # Debian's name for the processor the program is built for, which need not
  # be the one that builds it: one of the two the project builds for, as
  # the compiler targets it (SUBTYPES_PROCESSOR), and as CMake names it in
  # the archives' names, which must agree.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    set(named x86_64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
    set(named i386)
  else()
    message(FATAL_ERROR "no Debian package for a ${CMAKE_SYSTEM_PROCESSOR} Linux program: "
                        "the project builds for x86-64 and 32-bit x86")
  endif()
  if(NOT named STREQUAL SUBTYPES_PROCESSOR)
    message(FATAL_ERROR "the compiler builds the program for ${SUBTYPES_PROCESSOR}, and CMake "
                        "names the processor ${CMAKE_SYSTEM_PROCESSOR}: the packages would name "
                        "the wrong one (a toolchain file sets CMAKE_SYSTEM_PROCESSOR, as "
                        "cmake/toolchains/linux-x86.cmake does)")
  endif()
  # Two packages of each kind: the program with its texts, and the
  # development package, the same for every processor.
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
  set(CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME "${PROJECT_NAME}-dev-${PROJECT_VERSION}")
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME "${PROJECT_NAME}")
  set(CPACK_DEBIAN_PROGRAM_FILE_NAME
    "${PROJECT_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb")
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${PROJECT_DESCRIPTION}\n${CPACK_PACKAGE_DESCRIPTION}")
  # Debian's name for a header-only library's package: no processor's own,
  # and one that satisfies a dependency of any architecture (Multi-Arch:
  # foreign, which cmake/cpack/reproducible_archives.cmake writes, since
  # CPack writes no such field).
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "lib${PROJECT_NAME}-dev")
  set(CPACK_DEBIAN_DEVELOPMENT_FILE_NAME "lib${PROJECT_NAME}-dev_${PROJECT_VERSION}_all.deb")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_SUBTYPES_MULTIARCH_FOREIGN "lib${PROJECT_NAME}-dev")
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "range-bounded subtypes of the 32-bit signed integer (C++20)
The header-only class template subtypes::subtype<First, Last>: a subtype
stored exactly as std::int32_t, to which a constant outside its bounds, or
a value of a subtype whose range shares none of its values, cannot be
stored (neither compiles), a value of a subtype whose range lies inside its
own is stored with no check, and any other value is checked, ending the
process when it lies outside. With its CMake package (subtypes::subtype)
and its pkg-config file (subtypes).")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
# The packages, each of one group of install components: the program with
# its texts, and, but on Windows, the development package.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENT_PROGRAM_GROUP program)
set(CPACK_COMPONENT_DOCUMENTS_GROUP program)
set(CPACK_COMPONENT_DEVELOPMENT_GROUP development)
set(CPACK_COMPONENTS_ALL program documents)
if(NOT WIN32)
  list(APPEND CPACK_COMPONENTS_ALL development)
endif()
set(CPACK_ARCHIVE_PROGRAM_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Read by CPack for every generator (cmake/cpack/project_config.cmake): the
# time of every entry, from this build's time stamp, the time zone of the
# local times a ZIP records, the summary of each .deb, and the one folder
# of each archive.
set(CPACK_SUBTYPES_EPOCH "${SUBTYPES_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack/project_config.cmake")
set(CPACK_POST_BUILD_SCRIPTS
  "${PROJECT_SOURCE_DIR}/cmake/cpack/reproducible_archives.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/cpack/checksums.cmake")

# --- What the scripts read of this build -------------------------------------

# packaging/files: every file the install puts under the prefix, both
# packages' together, for the release test's install check.
subtypes_package_files(program_files program)
subtypes_package_files(development_files development)
set(files ${program_files} ${development_files})
list(SORT files)
list(JOIN files "\n" files)
subtypes_stage_text("${staged}/files" "${files}\n")
# packaging/release: the version, the time stamp of every file and the
# maintainer, as this build resolved them, for the release script.
# With them, the path of the program in its packages and the Python that
# runs the release's own scripts (cmake/Python.cmake).
subtypes_stage_text("${staged}/release"
  "version=${PROJECT_VERSION}\nepoch=${SUBTYPES_EPOCH}\nmaintainer=${SUBTYPES_PACKAGE_CONTACT}
program=${program_files_PROGRAM}\npython=${SUBTYPES_PYTHON}\n")
# packaging/packages: the file name of each package this build makes, a
# line "<package> <kind> <file>" each (program or development; zip, tgz or
# deb), for the release test and the consumer test.
if(WIN32)
  set(packages "program zip ${CPACK_ARCHIVE_PROGRAM_FILE_NAME}.zip\n")
else()
  set(packages "program tgz ${CPACK_ARCHIVE_PROGRAM_FILE_NAME}.tar.gz
program deb ${CPACK_DEBIAN_PROGRAM_FILE_NAME}
development tgz ${CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME}.tar.gz
development deb ${CPACK_DEBIAN_DEVELOPMENT_FILE_NAME}\n")
endif()
subtypes_stage_text("${staged}/packages" "${packages}")
# The same file names, for CPack's checksum step: SHA256SUMS lists this
# build's packages, never another version's left in the folder.
string(REGEX MATCHALL "[^ \n]+\n" CPACK_SUBTYPES_PACKAGES "${packages}")
list(TRANSFORM CPACK_SUBTYPES_PACKAGES STRIP)

include(CPack)
