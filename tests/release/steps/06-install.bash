# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# PROGRAM.md's install of the .tar.gz into a fresh home (Debian's
# /etc/skel, no ~/.local), then, in the shell it leaves, its transcript,
# run by cram; that home's next login finds the program too; its
# uninstall, with other programs' files in ~/.local, which removes every
# file of the archive and nothing else; its Windows transcript under Wine's
# cmd in the unpacked ZIP (or, with no Wine, the ZIP named as not run); its
# apt install and remove of the .deb, as root, in a throwaway copy of this
# machine's root (an overlay in a mount namespace of its own), or, in a
# fresh Debian root made for the tests (SUBTYPES_FRESH_ROOT=1, which
# scripts/debian-root.sh sets), in that root itself. A block that needs
# root is skipped alone, and named, when another user runs the test.

echo "== the .tar.gz, installed into a fresh home, run and uninstalled"
home=$(fresh_home installer)
archive=$release/$tgz
# The PATH of that user's login shell, which the commands are typed in.
login_path() {
  # shellcheck disable=SC2016 # the login shell's PATH, not this one's
  (cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin bash -l -c 'printf %s "$PATH"')
}
block PROGRAM.md 'tar -xzf subtypes-*-linux-x86_64.tar.gz -C ~/.local'
# What PATH the block leaves its shell with, for the transcript next.
left_path=$(cd "$release" && HOME=$home PATH=$(login_path) \
  bash -eo pipefail -c "$block"$'\n''printf %s "$PATH"') || fail "$block_name ended with status $?"
listed=$(tar -tzf "$archive" | sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p' | LC_ALL=C sort)
installed=$(cd "$home/.local" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort)
[[ -n $listed && $installed == "$listed" ]] ||
  fail "$block_name installed"$'\n'"$installed"$'\n'"not what the archive holds:"$'\n'"$listed"
block PROGRAM.md '$ subtypes; echo $?'
echo "   (in the shell that the install left)"
(cd "$home" && HOME=$home PATH=$left_path run_transcript)
# Debian's ~/.profile names ~/.local/bin at the next login, as PROGRAM.md
# says, now that it exists.
[[ :$(login_path): == *":$home/.local/bin:"* ]] ||
  fail "the next login's PATH does not name $home/.local/bin: $(login_path)"
# Other programs' files under the same prefix, which the uninstall must
# leave.
others=(bin/other-tool share/doc/other-tool/README share/man/man1/other-tool.1)
for file in "${others[@]}"; do
  mkdir -p "$(dirname "$home/.local/$file")"
  echo "another program's" >"$home/.local/$file"
done
block PROGRAM.md 'tar -tzf subtypes-*-linux-x86_64.tar.gz'
run_block "$release" HOME="$home"
left=$(cd "$home/.local" && find . -type f -printf '%P\n' | LC_ALL=C sort)
expected=$(printf '%s\n' "${others[@]}" | LC_ALL=C sort)
[[ $left == "$expected" ]] ||
  fail "$block_name left"$'\n'"$left"$'\n'"not other programs' files alone:"$'\n'"$expected"

if ! command -v wine >/dev/null; then
  # Only where scripts/install-dependencies.sh found no Wine to install.
  echo "== the ZIP NOT run: there is no Wine here"
  skip_block PROGRAM.md '> subtypes.exe' "there is no Wine here to run the ZIP's program under"
else
  echo "== the ZIP, unpacked, run under Wine's cmd"
  mkdir "$work/windows"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$release/$zip" "$work/windows"
  wine_environment=$sources/build/windows-x86/wine/suite.environment
  if [[ ! -f $wine_environment ]]; then
    # No suite's prefix: one of this test's own, set up alike (cmake/Wine.cmake),
    # with the settings of every Wine run, cmake/wine.environment.
    mkdir -p "$work/wine/runtime"
    chmod 0700 "$work/wine/runtime"
    wine_environment=$work/wine/environment
    { printf '%s\n' "WINEPREFIX=$work/wine/prefix" WINEARCH=win32 "XDG_RUNTIME_DIR=$work/wine/runtime"
      cat "$sources/cmake/wine.environment"; } >"$wine_environment"
  fi
  block PROGRAM.md '> subtypes.exe'
  (cd "$work/windows/${zip%.zip}" && run_cmd_transcript "$wine_environment")
fi

# in_root ROOT RELEASE BLOCK DEB: as root, runs BLOCK in ROOT/root/release,
# which holds the release's .deb files, and names each file of the package
# DEB that is still there after it.
in_root() {
  local root=$1 release=$2 block=$3 deb=$4
  mkdir -p "$root/root/release"
  cp "$release"/*.deb "$root/root/release/"
  # Each question apt asks is answered yes, as the one who types the
  # commands would answer it.
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -eo pipefail -c "cd /root/release && $block" < <(yes)
  dpkg-deb --fsys-tarfile "$root/root/release/$deb" |
    tar -t | sed -n 's|^\./\(.*[^/]\)$|\1|p' | while read -r path; do
      [[ ! -e $root/$path ]] || echo "left behind: /$path"
    done
}
# Where the block cannot run, it is skipped, and named with the reason: as
# another user, and as root where this machine is no fresh root of the
# tests' own and cannot give a copy of itself a mount namespace (a chroot,
# or a container that denies it).
apt_denied=""
if ((EUID != 0)); then
  apt_denied="apt needs root"
elif [[ ${SUBTYPES_FRESH_ROOT:-} != 1 ]] &&
  ! namespace_error=$(unshare --mount --propagation private true 2>&1); then
  apt_denied="apt would change this machine, and a throwaway copy of its root needs a mount namespace of its own, which it denies (${namespace_error})"
fi
if [[ -z $apt_denied ]]; then
  block PROGRAM.md 'apt install ./subtypes_*_amd64.deb'
  status=0
  if [[ ${SUBTYPES_FRESH_ROOT:-} == 1 ]]; then
    echo "   (as root, in this fresh Debian root, made for the tests)"
    log=$(in_root / "$release" "$block" "$deb" 2>&1) || status=$?
  else
    # Not to change this machine: a copy of its root, an overlay that a
    # mount namespace of its own holds, and that goes with it.
    echo "   (as root, in a throwaway copy of this machine's root)"
    mkdir -p "$work/root"/{upper,work,merged}
    # shellcheck disable=SC2016 # the root's own script, with its own arguments
    log=$(unshare --mount --propagation private bash -eo pipefail -c "$(declare -f in_root)"'
      root=$1
      mount -t overlay overlay -o "lowerdir=/,upperdir=$root/upper,workdir=$root/work" "$root/merged"
      mount -t proc proc "$root/merged/proc"
      mount --rbind /dev "$root/merged/dev"
      in_root "$root/merged" "$2" "$3" "$4"
    ' bash "$work/root" "$release" "$block" "$deb" 2>&1) || status=$?
  fi
  ((status == 0)) || fail "$block_name ended with status $status:"$'\n'"$log"
  expect_in "$log" "^Setting up subtypes \($version\)" "$block_name"
  expect_in "$log" "^Removing subtypes \($version\)" "$block_name"
  ! grep -q "^left behind:" <<<"$log" || fail "$block_name left files behind:"$'\n'"$log"
else
  skip_block PROGRAM.md 'apt install ./subtypes_*_amd64.deb' "$apt_denied"
fi
