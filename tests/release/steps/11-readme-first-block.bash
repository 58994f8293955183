# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# README.md's first block is the one that scripts/test.sh --every-debian
# runs, as it stands, in a fresh root of each Debian release, and names to
# this test (SUBTYPES_DOCUMENT_BLOCK=README.md:LINE) when it is part of
# that; elsewhere it is named as not run here.

echo "== README.md's first block"
find_block README.md 'scripts/test.sh' || fail "README.md: no one block holds scripts/test.sh: $found_error"
if [[ ${SUBTYPES_DOCUMENT_BLOCK:-} == "README.md:$found_line" ]]; then
  echo "README.md:$found_line" >>"$blocks_noted"
  echo "== README.md, line $found_line: this test is part of its run, as it stands"
else
  skip_block README.md 'scripts/test.sh' \
    "it is the set-up that scripts/test.sh --every-debian runs, as it stands, in a fresh root of each Debian release"
fi
