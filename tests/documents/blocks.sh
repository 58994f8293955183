# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Running the documents' shell blocks as they stand, read from the documents
# at test time (tests/documents/blocks.py says what a shell block is, and
# what other blocks there are).
# Sourced after tests/shared/harness.sh, with `sources` set to the sources' folder
# and `work` to the test's own.
#
#   block FILE KEY      sets `block` to the text of the one block of the
#                       document FILE (README.md, BUILDING.md, HACKING.md)
#                       that holds KEY and `block_name` to where it stands ("README.md, line
#                       91"), and notes it as run; a failure if there is no
#                       such one block
#   run_transcript      runs the transcript `block` with cram, with the
#                       current environment but for what cram sets: it runs
#                       the commands in one shell, in a new folder of its
#                       own, with LANG and LC_ALL C, TZ GMT and TMPDIR that
#                       folder; each command must print exactly what the
#                       transcript shows
#   run_cmd_transcript WINE_ENVIRONMENT
#                       runs the cmd transcript `block` under Wine's cmd, in
#                       the current folder, with the environment of the file
#                       WINE_ENVIRONMENT (VARIABLE=value lines); each command
#                       must print exactly what the transcript shows
#   skip_block FILE KEY REASON
#                       notes a block that this run cannot run, and why
#   check_every_block   a failure for each shell block of the documents that
#                       was neither run nor skipped, and is not marked in
#                       tests/documents/not_run (FILE | KEY | why, a line
#                       each), for each mark that names no block, and for
#                       each block of a kind that blocks.py does not know
# shellcheck shell=bash
: "${sources:?the folder of the sources, set by the test}" "${work:?the folder of the test, set by it}"
documents=(README.md PROGRAM.md REFERENCE.md BUILDING.md HACKING.md)
blocks_noted=$work/blocks-noted
: >"$blocks_noted"

# find_block FILE KEY: sets found_line and found_text to those
# of the one block of FILE that holds KEY, or fails with blocks.py's
# word on it in found_error.
find_block() {
  local shown
  shown=$(cd "$sources" && python3 tests/documents/blocks.py show "$1" "$2" 2>&1) || {
    found_error=$shown
    return 1
  }
  read -r _ found_line <<<"${shown%%$'\n'*}"
  found_text=${shown#*$'\n'}$'\n'
}

block() {
  block=""
  block_name="$1, the block that holds \`$2\`"
  find_block "$1" "$2" || {
    fail "$block_name: there is no such one block: $found_error"
    return 0
  }
  block=$found_text
  block_name="$1, line $found_line"
  echo "$1:$found_line" >>"$blocks_noted"
  echo "== $block_name: ${block%%$'\n'*}"
}

run_transcript() {
  local cram t
  cram=$(command -v cram3 || command -v cram) || { fail "$block_name: cram is missing"; return 0; }
  t=$(mktemp --suffix=.t)
  local text=${block%$'\n'}
  printf '  %s\n' "${text//$'\n'/$'\n'  }" >"$t"
  "$cram" --shell=/bin/bash --indent=2 "$t" || fail "$block_name: the transcript does not hold"
  rm -f "$t" "$t.err"
}

run_cmd_transcript() {
  local environment=$1 script expected printed variables
  script=$(mktemp --suffix=.bat)
  {
    printf '@echo off\r\n'
    sed -n 's/^> //p' <<<"$block" | sed 's/$/\r/'
  } >"$script"
  expected=$(grep -v '^> ' <<<"$block" || true)
  mapfile -t variables <"$environment"
  # What Wine itself says (that it made the prefix) goes to standard error.
  printed=$(env "${variables[@]}" wine cmd /c "$script" 2>"$script.err" | tr -d '\r') ||
    fail "$block_name: Wine's cmd ended with status $?: $(cat "$script.err")"
  rm -f "$script" "$script.err"
  [[ $printed == "${expected%$'\n'}" ]] ||
    fail "$block_name: cmd printed"$'\n'"$printed"$'\n'"not"$'\n'"$expected"
}

skip_block() {
  find_block "$1" "$2" || {
    fail "$1: no one block holds \`$2\`: $found_error"
    return 0
  }
  echo "$1:$found_line" >>"$blocks_noted"
  echo "== $1, line $found_line: not run here, since $3"
}

check_every_block() {
  local document line first file key reason marked listed
  marked=$work/blocks-marked
  : >"$marked"
  while IFS='|' read -r file key reason; do
    file=$(xargs <<<"$file")
    key=${key# }
    key=${key% }
    [[ -n $file && $file != \#* ]] || continue
    if find_block "$file" "$key"; then
      echo "$file:$found_line" >>"$marked"
      echo "== $file, line $found_line: not run by the tests, since$reason"
    else
      fail "tests/documents/not_run marks \`$key\` in $file: $found_error"
    fi
  done <"$sources/tests/documents/not_run"
  for document in "${documents[@]}"; do
    listed=$(cd "$sources" && python3 tests/documents/blocks.py list "$document" 2>"$work/unknown") ||
      fail "$(cat "$work/unknown")"
    while IFS=$'\t' read -r line _ first; do
      [[ -n $line ]] || continue
      grep -qx "$document:$line" "$blocks_noted" "$marked" ||
        fail "$document, line $line: a shell block that no test runs and tests/documents/not_run does not mark: $first"
    done <<<"$listed"
  done
}
