#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# tests/release/installed_depends_test.sh
#
# The closure that the build record lists (scripts/installed_depends.py),
# over a small dpkg status file of its own (installed_depends.status), with
# amd64 the machine's architecture and i386 a foreign one. Of `app`'s
# relations, each must be met as apt meets it:
#   libx (>= 2) | liby   both alternatives are installed: both are listed;
#   virt                 a virtual package: its installed provider;
#   tool:any             Multi-Arch: allowed, installed for i386 only;
#   helper               Multi-Arch: foreign, for i386: it meets a relation
#                        from amd64, and brings its own i386 dependency;
#   libsame | fallback   libsame is installed for i386 only and is
#                        Multi-Arch: same, which no amd64 relation takes:
#                        fallback is listed, libsame is not;
#   gone | libx          gone's files are removed (config-files): not listed;
# and its Pre-Depends, base (Architecture: all), is listed without an
# architecture. A package nothing depends on is not listed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
expected='app (= 1.0)
base (= 5)
fallback (= 1.1)
helper:i386 (= 3.0)
libh:i386 (= 7)
libx (= 2.1)
liby (= 0.9)
provider (= 4.2)
tool:i386 (= 1.5)'
# Debian's own Python, which has python3-apt, whatever else PATH names.
found=$(/usr/bin/python3 "$here/../../scripts/installed_depends.py" \
  --status "$here/installed_depends.status" --architectures amd64,i386 app)
if [[ $found != "$expected" ]]; then
  echo "the closure of app is"
  diff <(echo "$expected") <(echo "$found") || true
  exit 1
fi
echo "the closure of app is the nine packages apt would take"
