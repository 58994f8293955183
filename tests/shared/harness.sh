# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# What the test scripts of tests/ share, sourced by each: each check notes
# its failure and the script goes on, then ends by naming how many failed.
#
#   fail TEXT                  notes one failure, naming it on standard error
#   expect_in TEXT PATTERN WHAT
#                              notes a failure unless a line of TEXT matches
#                              the extended regular expression PATTERN
#   finish NAME [SUMMARY]      ends the script: status 1 after naming the
#                              failures, else 0 after "NAME passed[: SUMMARY]"
# shellcheck shell=bash
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

expect_in() {
  grep -qE -- "$2" <<<"$1" || fail "$3: no line matches /$2/ in:"$'\n'"$1"
}

finish() {
  if ((failures)); then
    echo "== $1: $failures failure(s)" >&2
    exit 1
  fi
  echo "== $1 passed${2:+: $2}"
  exit 0
}
