# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DPACKAGE=<file> -DWORK=<dir> -DFILES=<path;...> -DPROGRAM=<path> -DREAD_IMAGE=<command>
#       -DREAD_PACKAGE=<command> -DSOURCE=<dir> -DEPOCH=<seconds> [-DTOP=<folder>] [-DROOT=ON]
#       [-DWINE=<command>] [-DHEADERS=<dir> -DHEADERS_AT=<path>]
#       -DNOTICES=<path> -DLICENSE=<file>
#       [-DLINTIAN=<lintian> [-DLINTIAN_KNOWN=<tag;...>]] -P package.cmake
#
# Takes a release package as a user would: unpacks it into an empty folder
# (a .deb with dpkg-deb, anything else as an archive), checks that it holds
# exactly FILES (paths relative to that folder), with TOP, that every entry
# of the archive lies in the one folder TOP (so that unpacking it with
# --strip-components=1 drops exactly that folder), that the package records
# every folder as 0755 and every file as 0644 or 0755 (READ_PACKAGE,
# read_package.py), with every entry of a .deb or .tar.gz at the time EPOCH,
# with HEADERS, that it holds in HEADERS_AT exactly the files of that folder,
# and that the program at PROGRAM, for a package that
# has one, is stripped (READ_IMAGE, read_image.py, finds no symbol table
# entry in it). Its README
# (README.txt, or README.md.gz) must name, between backquotes, no path that
# the sources in SOURCE hold and the package does not; the texts of a .zip
# must be plain ASCII with Windows line ends. Its notices (NOTICES, a path
# like FILES) must hold the text of the licence, LICENSE, in full, and a
# .deb must name nothing in Built-Using. Then it runs the program in an
# empty working folder,
# with arguments and with the package itself as its standard input: it must
# end with status 0, write nothing and leave its folder empty. The program
# runs
#   - with ROOT, as the root of the unpacked tree (chroot): a static program
#     needs nothing else;
#   - with WINE, under Wine in a Wine prefix made for this run alone;
#   - otherwise, directly.
# With LINTIAN, the package must also pass lintian with no error and no
# warning but the LINTIAN_KNOWN ones, each of which the case explains.
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "there is no package ${PACKAGE}: make it first (the test package.make, "
                      "or `cpack --preset <preset>` once the build is there)")
endif()

set(tree "${WORK}/unpacked")
set(run_folder "${WORK}/run")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${tree}" "${run_folder}")
if(PACKAGE MATCHES "\\.deb$")
  run_or_fail("unpack ${PACKAGE}" COMMAND dpkg-deb -x "${PACKAGE}" "${tree}")
else()
  run_or_fail("unpack ${PACKAGE}" WORKING_DIRECTORY "${tree}"
    COMMAND "${CMAKE_COMMAND}" -E tar xf "${PACKAGE}")
endif()

if(TOP)
  run_or_fail("list ${PACKAGE}" OUTPUT entries COMMAND "${CMAKE_COMMAND}" -E tar tf "${PACKAGE}")
  string(REGEX REPLACE "\n$" "" entries "${entries}")
  string(REPLACE "\n" ";" entries "${entries}")
  list(FILTER entries EXCLUDE REGEX "^${TOP}(/|$)")
  if(entries)
    message(FATAL_ERROR "${PACKAGE} holds entries outside its one folder ${TOP}/: ${entries}")
  endif()
endif()

file(GLOB_RECURSE held RELATIVE "${tree}" "${tree}/*")
list(SORT held)
# With HEADERS, the headers the package holds, in HEADERS_AT, are exactly
# the files of the folder HEADERS of the sources, read here on their own.
if(HEADERS)
  file(GLOB expected RELATIVE "${HEADERS}" "${HEADERS}/*")
  regex_escape(at "${HEADERS_AT}/")
  set(headers ${held})
  list(FILTER headers INCLUDE REGEX "^${at}")
  list(TRANSFORM headers REPLACE "^${at}" "")
  list(SORT expected)
  if(NOT headers STREQUAL expected)
    message(FATAL_ERROR "${PACKAGE} holds the headers `${headers}` in ${HEADERS_AT}/, not those "
                        "of ${HEADERS}: `${expected}`")
  endif()
endif()
list(SORT FILES)
if(NOT held STREQUAL FILES)
  list(JOIN held "\n  " held)
  list(JOIN FILES "\n  " FILES)
  message(FATAL_ERROR "${PACKAGE} holds\n  ${held}\nnot\n  ${FILES}")
endif()

# The modes the package records for its entries, whatever the umask of
# whoever unpacks it.
run_or_fail("read the entries of ${PACKAGE}" OUTPUT listing COMMAND ${READ_PACKAGE} "${PACKAGE}")
json_value(entries "${listing}" entries)
foreach(entry IN LISTS entries)
  json_value(path "${entry}" path)
  json_value(type "${entry}" type)
  json_value(mode "${entry}" mode)
  math(EXPR mode "${mode}" OUTPUT_FORMAT HEXADECIMAL)
  # 0755 is 0x1ed, 0644 is 0x1a4.
  if(NOT (type STREQUAL "folder" AND mode STREQUAL "0x1ed") AND
     NOT (type STREQUAL "file" AND mode MATCHES "^0x(1ed|1a4)$"))
    math(EXPR octal_digits "((${mode} >> 6) & 7) * 100 + ((${mode} >> 3) & 7) * 10 + (${mode} & 7)")
    problem("${path} is a ${type} of mode 0${octal_digits}")
  endif()
endforeach()
fail_on_problems("${PACKAGE} records modes other than 0755 for a folder and 0644 or 0755 for a file:")

# The time of every entry of a .deb or a .tar.gz is the build's time stamp,
# EPOCH, whatever the clock said when it was made. (A ZIP records local
# times, which the reproducibility test holds still instead.)
if(NOT PACKAGE MATCHES "\\.zip$")
  foreach(entry IN LISTS entries)
    json_value(path "${entry}" path)
    json_value(mtime "${entry}" mtime)
    if(NOT mtime EQUAL EPOCH)
      problem("${path} is of ${mtime}")
    endif()
  endforeach()
  fail_on_problems("${PACKAGE} records times other than its time stamp, ${EPOCH}:")
endif()

# The README as the package carries it: for the people who have the package,
# not the sources.
set(readme)
foreach(file IN LISTS FILES)
  if(file MATCHES "(^|/)README\\.txt$")
    file(READ "${tree}/${file}" readme)
  elseif(file MATCHES "(^|/)README\\.md\\.gz$")
    run_or_fail("uncompress ${file}" OUTPUT readme COMMAND gzip -dc "${tree}/${file}")
  endif()
endforeach()
string(REGEX MATCHALL "`[^`\n]+`" quoted "${readme}")
list(REMOVE_DUPLICATES quoted)
foreach(token IN LISTS quoted)
  string(REGEX REPLACE "^`(.*)`$" "\\1" token "${token}")
  if(token MATCHES "^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/?$" AND EXISTS "${SOURCE}/${token}")
    string(REGEX REPLACE "/$" "" path "${token}")
    set(shipped ${FILES})
    list(FILTER shipped INCLUDE REGEX "(^|/)${path}$")
    if(NOT shipped)
      problem("`${token}` is in the sources, not in the package")
    endif()
  endif()
endforeach()
fail_on_problems("the README of ${PACKAGE} names what only the sources hold:")
if(PACKAGE MATCHES "\\.zip$")
  foreach(file IN LISTS FILES)
    if(file MATCHES "\\.txt$")
      # The bytes in hexadecimal (CMake drops a CR from a text it expands),
      # each followed by a space, so that a plain pattern finds a byte: any
      # outside printable ASCII, tab, CR and LF; then any CR or LF that is
      # not one of a CR LF pair.
      file(READ "${tree}/${file}" text HEX)
      string(REGEX REPLACE "(..)" "\\1 " text "${text}")
      if(text MATCHES "(^| )([89a-f].|0[0-8bcef]|1.|7f) ")
        problem("${file} is not plain ASCII")
      endif()
      string(REPLACE "0d 0a " "" bare "${text}")
      if(bare MATCHES "(^| )0[ad] ")
        problem("${file} has a line that does not end in CR LF")
      endif()
    endif()
  endforeach()
  fail_on_problems("the texts of ${PACKAGE} do not read as plain text on Windows:")
endif()

# The notices: they hold the project's licence in full, as LICENSE gives it
# (in a copyright file, as the format writes a multi-line value), and a .deb
# names nothing in Built-Using: nothing of others is built into it.
file(READ "${LICENSE}" licence)
file(READ "${tree}/${NOTICES}" notices)
string(REPLACE "\r\n" "\n" notices "${notices}")
string(REGEX REPLACE "\n [.]\n" "\n\n" notices "${notices}")
foreach(text IN ITEMS licence notices)
  string(REGEX REPLACE "[ \n]+" " " ${text} "${${text}}")
endforeach()
string(FIND "${licence}" "Permission " begin)
string(SUBSTRING "${licence}" ${begin} -1 permission)
string(STRIP "${permission}" permission)
string(FIND "${notices}" "${permission}" at)
if(at LESS 0)
  problem("the text of the licence (LICENSE) is not there in full")
endif()
if(PACKAGE MATCHES "\\.deb$")
  run_or_fail("read the fields of ${PACKAGE}" OUTPUT field COMMAND dpkg-deb --field "${PACKAGE}" Built-Using)
  string(STRIP "${field}" field)
  if(NOT field STREQUAL "")
    problem("its Built-Using field names `${field}`")
  endif()
endif()
fail_on_problems("the notices of ${PACKAGE} (${NOTICES}) do not carry the licence of what it holds:")

if(PROGRAM)
  run_or_fail("read the headers of ${PROGRAM}" OUTPUT headers COMMAND ${READ_IMAGE} "${tree}/${PROGRAM}")
  json_value(symbols "${headers}" symbols)
  if(NOT symbols EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} in ${PACKAGE} is not stripped: it has ${symbols} symbols")
  endif()

  if(ROOT)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0")
      set(command chroot "${tree}" "/${PROGRAM}")
    else()
      set(command unshare --map-root-user "--root=${tree}" "/${PROGRAM}")
    endif()
  elseif(WINE)
    run_windows_program(status log WORKING_DIRECTORY "${WORK}" COMMAND ${WINE} wineboot --init)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot create a Wine prefix (status ${status}):\n${log}")
    endif()
    set(command ${WINE} "${tree}/${PROGRAM}")
  else()
    set(command "${tree}/${PROGRAM}")
  endif()
  execute_process(COMMAND ${command} 5 7 --help
    WORKING_DIRECTORY "${run_folder}" INPUT_FILE "${PACKAGE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB left "${run_folder}/*")
  if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "" OR left)
    message(FATAL_ERROR "${PROGRAM} from ${PACKAGE} ended with status ${status}, wrote `${out}` "
                        "and `${err}`, and left `${left}` in its folder")
  endif()
endif()

if(LINTIAN)
  set(suppress)
  if(LINTIAN_KNOWN)
    list(JOIN LINTIAN_KNOWN "," known)
    set(suppress --suppress-tags "${known}")
  endif()
  run_or_fail("pass lintian with no error and no warning" OUTPUT log
    COMMAND "${LINTIAN}" --fail-on error,warning ${suppress} "${PACKAGE}")
  message(STATUS "lintian: no error, and no warning beyond `${known}`\n${log}")
endif()

list(JOIN held "\n  " held)
set(ran)
if(PROGRAM)
  set(ran "\nand its program ran to completion with status 0, writing nothing")
endif()
message(STATUS "${PACKAGE} holds\n  ${held}${ran}")
