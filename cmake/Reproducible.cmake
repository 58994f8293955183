# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Reproducible builds: the same sources give the same programs and the same
# packages, byte for byte, wherever they lie and whenever, by whomever and
# under whatever umask, locale or time zone they are built. This module owns
# every path and every time stamp that the build writes into what it makes.
#
#   - Paths are written relative to the source and build folders
#     (-ffile-prefix-map), for every target.
#   - Every time stamp is SUBTYPES_SOURCE_DATE_EPOCH, in seconds since 1970:
#     when that is empty, as it is by default, the environment's
#     SOURCE_DATE_EPOCH when the build is configured, or else the date of
#     the latest entry of packaging/changelog.in, as Debian derives it for
#     its own packages (which must be the entry of the project's version).
#     It is
#       - the link time in a Windows image's header (the linker takes it
#         from its environment), and again when strip rewrites that header
#         at install;
#       - the time of every entry in every package, of each gzip header and
#         of the .deb's members: CPack reads it from its environment, which
#         its project configuration file sets for every generator, with the
#         time zone UTC, since a ZIP records local times
#         (cmake/cpack/project_config.cmake).
#   - What CPack leaves to the machine that packages (the order of the
#     entries, the modes that follow from the umask) is settled by making
#     each package again with the tool made for its format
#     (cmake/cpack/reproducible_archives.cmake, which says how).
set(SUBTYPES_SOURCE_DATE_EPOCH "" CACHE STRING
  "Seconds since 1970 for every time stamp the build writes (empty: the environment's SOURCE_DATE_EPOCH, else the changelog's latest date)")

# subtypes_latest_change(<changelog>)
#   Reads the latest entry of a Debian changelog: its version, from the
#   first line ("subtypes (1.1.0) unstable; urgency=medium"), into
#   SUBTYPES_CHANGELOG_VERSION, and its time, from its trailer line
#   (" -- Name <address>  Sun, 20 Dec 2026 00:00:00 +0000"), into
#   SUBTYPES_CHANGELOG_EPOCH, in seconds since 1970,
#   SUBTYPES_CHANGELOG_DATE, its date as written, as YYYY-MM-DD, and
#   SUBTYPES_CHANGELOG_MAINTAINER, who made it ("Name <address>").
#   Refuses an entry dated after this machine's present time.
function(subtypes_latest_change changelog)
  file(STRINGS "${changelog}" headings REGEX "^[a-z0-9.+-]+ [(]")
  list(GET headings 0 heading)
  if(NOT heading MATCHES "^[a-z0-9.+-]+ [(]([^)]+)[)]")
    message(FATAL_ERROR "${changelog}: the latest entry names no version: ${heading}")
  endif()
  set(SUBTYPES_CHANGELOG_VERSION "${CMAKE_MATCH_1}" PARENT_SCOPE)
  file(STRINGS "${changelog}" trailers REGEX "^ -- .*  ")
  list(GET trailers 0 trailer)
  if(NOT trailer MATCHES "^ -- ([^ ].* <[^>]+>)  ")
    message(FATAL_ERROR "${changelog}: the latest entry names no maintainer as 'Name <address>': ${trailer}")
  endif()
  set(SUBTYPES_CHANGELOG_MAINTAINER "${CMAKE_MATCH_1}" PARENT_SCOPE)
  # The date is RFC 2822's, as in e-mail: Python's own reader of such dates
  # gives its time, rather than calendar arithmetic of the project's.
  if(NOT trailer MATCHES "  ([A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+)$")
    message(FATAL_ERROR "${changelog}: the latest entry has no date: ${trailer}")
  endif()
  execute_process(
    COMMAND "${SUBTYPES_PYTHON}" -c [[
import email.utils, sys, time
when = email.utils.parsedate_to_datetime(sys.argv[1])
print(int(when.timestamp()), when.strftime("%Y-%m-%d"), int(time.time()))
]] "${CMAKE_MATCH_1}"
    OUTPUT_VARIABLE read OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_VARIABLE error)
  set(written "${CMAKE_MATCH_1}")
  if(NOT status EQUAL 0 OR NOT read MATCHES "^([0-9]+) ([0-9-]+) ([0-9]+)$")
    message(FATAL_ERROR "${changelog}: the latest entry's date `${written}` is not one:\n${error}")
  endif()
  set(epoch "${CMAKE_MATCH_1}")
  # The machine's own clock, which CMake's string(TIMESTAMP) would not give
  # where SOURCE_DATE_EPOCH is set.
  if(epoch GREATER CMAKE_MATCH_3)
    message(FATAL_ERROR "${changelog}: the latest entry is dated ${written}, which is still to "
      "come by this machine's clock: every file the build dates would be newer than the build "
      "itself, which make and ninja would then see as out of date without end. Date the entry when "
      "the release is made, as `date -R` prints it (BUILDING.md), or set this machine's clock")
  endif()
  set(SUBTYPES_CHANGELOG_DATE "${CMAKE_MATCH_2}" PARENT_SCOPE)
  set(SUBTYPES_CHANGELOG_EPOCH ${epoch} PARENT_SCOPE)
endfunction()

# Each release's version is the project's and the latest entry's of its
# changelog, which the packages carry.
set(changelog "${PROJECT_SOURCE_DIR}/packaging/changelog.in")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
subtypes_latest_change("${changelog}")
if(NOT SUBTYPES_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog.in: its latest entry is for version "
    "${SUBTYPES_CHANGELOG_VERSION}, but the project is version ${PROJECT_VERSION} "
    "(CMakeLists.txt): add an entry for ${PROJECT_VERSION} on top, as BUILDING.md says")
endif()
if(NOT SUBTYPES_SOURCE_DATE_EPOCH STREQUAL "")
  set(SUBTYPES_EPOCH "${SUBTYPES_SOURCE_DATE_EPOCH}")
elseif(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SUBTYPES_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(SUBTYPES_EPOCH "${SUBTYPES_CHANGELOG_EPOCH}")
endif()
if(NOT SUBTYPES_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the time stamp `${SUBTYPES_EPOCH}` is not a number of seconds since 1970")
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
  if(WIN32)
    set(stamped "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${SUBTYPES_EPOCH}")
    set(CMAKE_C_LINKER_LAUNCHER "${stamped}")
    set(CMAKE_CXX_LINKER_LAUNCHER "${stamped}")
  endif()
endif()

install(CODE "set(ENV{SOURCE_DATE_EPOCH} \"${SUBTYPES_EPOCH}\")" ALL_COMPONENTS)
