#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/sources.sh
#
# The files of the sources, one path a line, relative to their top folder,
# sorted: the one definition that every script and check that copies,
# archives or reads "the sources" uses. In a git checkout they are the files
# git tracks, and those it would track (not ignored), that are there; in
# any other copy of the sources (an unpacked source archive), every file but
# those under build/, where the build trees are. A release refuses a git
# checkout with changes not committed, so its source archive holds exactly
# these files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Only a checkout whose top is this folder: sources unpacked inside another
# project's checkout are no checkout of their own.
if [[ -e .git ]] && [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$PWD" ]]; then
  git ls-files --cached --others --exclude-standard |
    while IFS= read -r path; do
      if [[ -f $path || -L $path ]]; then printf '%s\n' "$path"; fi
    done
else
  find . -path ./build -prune -o \( -type f -o -type l \) -printf '%P\n'
fi | LC_ALL=C sort -u
