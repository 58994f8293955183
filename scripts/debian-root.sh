#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/debian-root.sh VERSION|testing COMMAND...
#
# Runs COMMAND in a fresh root of the Debian release VERSION (or of Debian
# testing), as a new machine of that release would run it (scripts/test.sh
# --debian runs README.md's first block so): the root is made by Debian's
# mmdebstrap with nothing but apt, from the mirror that this machine's apt
# already uses (read from its sources), with /proc, /sys and /dev mounted, and COMMAND
# runs as root in a clean environment, with nothing on its standard input,
# in a clone of the sources' commit (their files, where they are not a git
# checkout). SUBTYPES_FRESH_ROOT=1 in that environment tells the tests that
# the root is theirs to change: a package they install there changes no
# machine. Whatever happens, the mounts and the root are removed at the
# end. Needs root, and git for a git checkout; installs mmdebstrap when it
# is missing. The root takes a few GB under TMPDIR (default /tmp).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/releases.sh

usage() { echo "usage: scripts/debian-root.sh VERSION|$debian_testing COMMAND..." >&2; exit 2; }
(($# >= 2)) || usage
version=$1
shift
if [[ $version == "$debian_testing" ]]; then
  codename=$debian_testing
else
  codename=${debian_releases[$version]:-}
fi
[[ -n $codename ]] || {
  echo "Debian $version is not one of the releases in scripts/releases.sh:" \
    "${!debian_releases[*]} $debian_testing" >&2
  exit 2
}
((EUID == 0)) || { echo "a Debian root needs root: run this as root" >&2; exit 1; }
# The root's packages take about 4 GB, and the suite's build trees about 8.
needed_kb=$((12 * 1024 * 1024))
free_kb=$(df -P -k "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $4 }')
((free_kb >= needed_kb)) || {
  echo "a Debian root and the suite in it need about $((needed_kb / 1024 / 1024)) GB under" \
    "${TMPDIR:-/tmp}, and there are $((free_kb / 1024)) MB free: make room, or set TMPDIR" >&2
  exit 1
}
# apt's lists name the mirror, and tell apt where mmdebstrap is.
apt_has_lists || apt-get update -q
if ! command -v mmdebstrap >/dev/null; then
  echo "== installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q mmdebstrap
fi

# The mirrors of this machine's own release: its archive, and its security
# archive, as apt lists their index files.
here=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror() {
  # shellcheck disable=SC2016 # apt's own fields, which it fills in
  apt-get indextargets --format '$(RELEASE) $(REPO_URI)' "Target-Of: deb" |
    awk -v release="$1" '$1 == release { print $2; exit }'
}
archive=$(mirror "$here")
security=$(mirror "$here-security")
[[ -n $here && -n $archive ]] || {
  echo "cannot read this machine's Debian mirror from apt's sources" >&2
  exit 1
}
sources=("deb $archive $codename main" "deb $archive $codename-updates main")
[[ -z $security ]] || sources+=("deb $security $codename-security main")

work=$(mktemp -d -t "subtypes-debian-$version.XXXXXX")
root=$work/root
mounts=(proc sys dev)
# Unmounts everything under the root, and removes the folder only once
# nothing is mounted there: never a file of this machine's /dev or /sys.
cleanup() {
  local status=$? left
  for mount in "${mounts[@]}"; do
    umount -R "$root/$mount" 2>/dev/null || umount -R -l "$root/$mount" 2>/dev/null || true
  done
  left=$(awk -v root="$root/" 'index($2 "/", root) == 1 { print $2 }' /proc/self/mounts)
  if [[ -n $left ]]; then
    echo "still mounted, so $work is left in place: $left" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== a fresh root of Debian $version ($codename), in $root"
# What apt said goes to a log, shown when the root cannot be made: a failed
# apt-get update names its own cause. A Release file past its Valid-Until
# date (Debian testing's, which a mirror may keep serving for a while) is
# said, and taken, in that root alone: every package is still checked
# against the archive's signed sums.
make_root() {
  mmdebstrap --variant=apt "$@" "$codename" "$root" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1
}
made=true
if ! make_root; then
  made=false
  if grep -E 'Release file .* is expired|is no longer valid' "$work/mmdebstrap.log" >&2; then
    echo "== the mirror's Release file for $codename has expired: this root takes it all the same"
    rm -rf --one-file-system "$root"
    make_root --aptopt='Acquire::Check-Valid-Until "false"' && made=true
  fi
fi
if ! $made; then
  echo "cannot make a root of Debian $version ($codename); what mmdebstrap and apt said:" >&2
  grep -E '^(E|W|Err):|^[EW]: |failed|Release file' "$work/mmdebstrap.log" >&2 ||
    tail -n 40 "$work/mmdebstrap.log" >&2
  exit 1
fi
# The root reaches the network as this machine does: through its name
# servers, trusting the certificate authorities that its administrator has
# added, which the root's ca-certificates takes in once it is installed.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"

# The sources, as a clone of their commit, or as their files.
checkout=$root/root/subtypes
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git clone --quiet --no-hardlinks . "$checkout"
  git -C "$checkout" log -1 --format='== the sources: commit %H, %s'
  [[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "== (uncommitted changes here are not part of this run)"
else
  mkdir -p "$checkout"
  scripts/sources.sh | tar -cf - --verbatim-files-from -T - | tar -xf - -C "$checkout"
  echo "== the sources: the files of $PWD"
fi

env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  SUBTYPES_FRESH_ROOT=1 \
  chroot "$root" /bin/bash -c 'cd /root/subtypes && exec "$@"' bash "$@" </dev/null
echo "== Debian $version ($codename): passed"
