# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Run by CPack after it has made its packages, the first of its two steps
# (cmake/Packaging.cmake), with SOURCE_DATE_EPOCH and TZ=UTC0 set by its
# project configuration file (cmake/cpack/project_config.cmake).
#
# CPack writes every entry with the right time and owner, but it leaves
# four things to the machine that packages: the order of the entries in a
# .tar.gz or a .zip, which is the order in which the file system lists
# them; the modes of the folders it makes itself, which come from the umask
# (0700 under umask 077); the modes of a .deb's outer members
# (debian-binary, control.tar.gz, data.tar.gz), which come from the umask
# too; and a .zip's DOS times, which are local times. So each package is
# made again from what it holds, under a fixed umask, every folder made
# 0755 and every file 0644, or 0755 where any execute bit is set, by the
# tool made for its format:
#   .deb     dpkg-deb, Debian's own packer: entries sorted, every member of
#            the same mode and owned by root, times from SOURCE_DATE_EPOCH;
#   .tar.gz  its one folder named as the file, then the recipe of every
#            .tar.gz of a release, scripts/tar_reproducibly.sh (GNU tar,
#            entries sorted, owned by root, every time SOURCE_DATE_EPOCH,
#            then gzip with no name or time inside);
#   .zip     strip-nondeterminism, the reproducible-builds tool: entries
#            sorted, every time SOURCE_DATE_EPOCH.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set for CPack: `${epoch}`")
endif()

# Runs the shell command, its words given in pieces, with $1 the package and
# $2 an empty folder of its own.
function(remake package)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/remade")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  list(JOIN ARGN " " command)
  execute_process(COMMAND sh -c "umask 022 && ${command}" sh "${package}" "${tree}"
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot make ${package} reproducible:\n${log}")
  endif()
  file(REMOVE_RECURSE "${tree}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(file "${package}" NAME)
  # The fields of a .deb that CPack does not write, each added after its
  # Architecture: Multi-Arch: foreign for the packages that Packaging.cmake
  # names so.
  set(fields)
  foreach(name IN LISTS CPACK_SUBTYPES_MULTIARCH_FOREIGN)
    if(file MATCHES "^${name}_")
      list(APPEND fields "Multi-Arch: foreign")
    endif()
  endforeach()
  set(add_fields true)
  foreach(field IN LISTS fields)
    string(APPEND add_fields " && sed -i '/^Architecture: /a ${field}' \"\$2/deb/DEBIAN/control\"")
  endforeach()
  if(package MATCHES "\\.deb$")
    # Every entry at the time stamp, the root among them: dpkg-deb clamps
    # only the times later than it, and the folders that --raw-extract makes
    # carry the time of packaging, which is earlier when the time stamp lies
    # ahead of the clock.
    remake("${package}" [[dpkg-deb --raw-extract "$1" "$2/deb" &&]] "${add_fields}" [[&&
      chmod -R u=rwX,go=rX "$2/deb" &&]] "find \"\$2/deb\" -exec touch --no-dereference --date=@${epoch} {} + &&"
      [[dpkg-deb --root-owner-group -Zgzip -z9 --build "$2/deb" "$1"]])
  elseif(package MATCHES "\\.tar\\.gz$")
    # CPack names the one folder of every component's archive after the
    # project's; each takes its own file's name instead.
    string(REGEX REPLACE "\\.tar\\.gz$" "" top "${file}")
    remake("${package}" [[mkdir "$2/tree" && tar -xzf "$1" -C "$2/tree" &&
      set -- "$1" "$2" "$2"/tree/* && [ $# -eq 3 ] &&]] "( [ \"\$3\" = \"\$2/tree/${top}\" ] || mv \"\$3\" \"\$2/tree/${top}\" )" [[&&]]
      "\"${CMAKE_CURRENT_LIST_DIR}/../../scripts/tar_reproducibly.sh\" \"\$2/tree\" \"${top}\" ${epoch} \"\$1\"")
  elseif(package MATCHES "\\.zip$")
    remake("${package}" strip-nondeterminism --type zip --timestamp "${epoch}" [["$1"]])
  else()
    message(FATAL_ERROR "no way to make ${package} reproducible")
  endif()
endforeach()
