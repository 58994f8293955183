#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/tar_reproducibly.sh FOLDER ENTRY EPOCH OUTPUT [NAME]
#
# Writes OUTPUT, a .tar.gz of FOLDER/ENTRY (under the name NAME, if given),
# the same bytes wherever, whenever and by whomever it is made: entries
# sorted by name, GNU format, owned by root (0/0), every time EPOCH, every
# folder 0755 and every file 0644, or 0755 if any execute bit is set,
# whatever the umask; then gzip with best compression and no name or time
# inside. The one recipe of every .tar.gz a release holds: the source
# archive (scripts/release.sh) and the packages
# (cmake/cpack/reproducible_archives.cmake).
set -euo pipefail
(($# == 4 || $# == 5)) || { echo "usage: $0 FOLDER ENTRY EPOCH OUTPUT [NAME]" >&2; exit 2; }
rename=()
[[ -z ${5:-} ]] || rename=("--transform=s,^$2,$5,")
tar -C "$1" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$3" \
  --mode=u+w,go-w,a+rX "${rename[@]}" -cf - "$2" | gzip -9 --no-name >"$4"
