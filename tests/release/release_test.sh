#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# tests/release/release_test.sh
#
# The release, as its maker and as a user who follows the documents: every
# shell block of README.md, PROGRAM.md, BUILDING.md and HACKING.md runs as it stands in
# the file, read from it now (tests/documents/blocks.sh), in the situation
# its text sets up, and what the text says follows is checked. The steps,
# in steps/, run in the order below, in this script's shell, each saying
# in its header what it checks; then every shell block of the documents
# was run, or is marked, with the reason, in tests/documents/not_run, and
# every block is of a kind the documents' reader knows.
# A block that needs root (apt) is skipped alone, and named, when another
# user runs the test. A failing block is named and the test goes on; a
# command that fails outside a check ends it, naming where, with its
# summary.
# Needs what a release needs, gpg, sqv, uscan, faketime, cram, Wine (or
# leaves the ZIP unrun, saying so), git, Debian's
# python3-jsonschema and python3-debian, and the validator and schemas of
# the bill of materials that scripts/install-dependencies.sh installs.
set -euo pipefail
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)

# shellcheck source=../../scripts/releases.sh
source "$sources/scripts/releases.sh"
# shellcheck source=../../scripts/packages.sh
source "$sources/scripts/packages.sh"
# shellcheck source=../shared/harness.sh
source "$sources/tests/shared/harness.sh"
# shellcheck source=../documents/blocks.sh
source "$sources/tests/documents/blocks.sh"

# A command that fails outside a check ends the test where it stands, which
# is named, with the summary of what failed before.
stopped_at="?"
trap 'stopped_at="${BASH_SOURCE[0]#"$sources/"}, line $LINENO"' ERR
trap 'status=$?
  for home in "$work"/*/.gnupg; do
    [[ ! -d $home ]] || GNUPGHOME=$home gpgconf --kill all 2>/dev/null || true
  done
  rm -rf "$work"
  if ((status != 0)) && ! ${finished:-false}; then
    fail "the test stopped at $stopped_at, where a command ended with status $status"
    finish "the release test"
  fi' EXIT

# fresh_home NAME: a new user's home, as Debian makes one from /etc/skel.
fresh_home() {
  mkdir "$work/$1"
  cp -rT /etc/skel "$work/$1"
  echo "$work/$1"
}

# run_block FOLDER [VARIABLE=value...]: runs `block` in FOLDER, in a shell
# that stops at its first failing command, with the environment's
# variables and those given; a failure, naming the block, if it fails.
run_block() {
  local folder=$1
  shift
  (cd "$folder" && env "$@" bash -eo pipefail -c "$block") || fail "$block_name ended with status $?"
}

# logged_block FOLDER [VARIABLE=value...]: the same, with what it prints in
# `log` and its status in `status`.
logged_block() {
  local folder=$1
  shift
  status=0
  log=$(cd "$folder" && env "$@" bash -eo pipefail -c "$block" 2>&1) || status=$?
}

# The steps, in order.
# shellcheck source=steps/01-next-release.bash
source "$sources/tests/release/steps/01-next-release.bash"
# shellcheck source=steps/02-bill-of-materials.bash
source "$sources/tests/release/steps/02-bill-of-materials.bash"
# shellcheck source=steps/03-download-checked.bash
source "$sources/tests/release/steps/03-download-checked.bash"
# shellcheck source=steps/04-uscan.bash
source "$sources/tests/release/steps/04-uscan.bash"
# shellcheck source=steps/05-fetchcontent-and-rebuild.bash
source "$sources/tests/release/steps/05-fetchcontent-and-rebuild.bash"
# shellcheck source=steps/06-install.bash
source "$sources/tests/release/steps/06-install.bash"
# shellcheck source=steps/07-building-commands.bash
source "$sources/tests/release/steps/07-building-commands.bash"
# shellcheck source=steps/08-authenticode-and-changed-check.bash
source "$sources/tests/release/steps/08-authenticode-and-changed-check.bash"
# shellcheck source=steps/09-bad-input.bash
source "$sources/tests/release/steps/09-bad-input.bash"
# shellcheck source=steps/10-unverifiable-and-subkey.bash
source "$sources/tests/release/steps/10-unverifiable-and-subkey.bash"
# shellcheck source=steps/11-readme-first-block.bash
source "$sources/tests/release/steps/11-readme-first-block.bash"

check_every_block
finished=true
finish "the release test"
