# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# BUILDING.md's watch file, given to uscan in a packager's tree with the
# key as debian/upstream/signing-key.asc, against the release served on
# loopback (and stopped after), takes the source archive with a good
# signature, and refuses it with a byte changed.

echo "== a packager's uscan, with BUILDING.md's watch file, against the release on loopback"
# The release folder served on this machine's loopback alone, for the
# duration of the check; the watch file as BUILDING.md gives it, with that
# address for the folder it publishes releases in.
serve() {
  python3 -c 'import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *arguments: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.timeout = 1
for _ in range(600):
    server.handle_request()' "$1" >"$work/port" &
  server=$!
  for _ in $(seq 50); do
    [[ ! -s $work/port ]] || break
    sleep 0.1
  done
  port=$(cat "$work/port")
}
uscan_check() {
  local served=$1 package=$work/packager/subtypes
  rm -rf "$work/packager"
  mkdir -p "$package/debian/upstream" "$work/packager/out"
  cp "$work/signing-key.asc" "$package/debian/upstream/signing-key.asc"
  printf '%s\n' "subtypes (1.0.0-1) unstable; urgency=medium" "" "  * Packaged." "" \
    " -- $maintainer  Mon, 21 Dec 2026 12:00:00 +0000" >"$package/debian/changelog"
  serve "$served"
  printf '%s' "${block//https:\/\/example.org\/subtypes\/releases\//http://127.0.0.1:$port/}" \
    >"$package/debian/watch"
  status=0
  log=$(cd "$package" && HOME=$(fresh_home "packager-$2") uscan --no-conf --verbose \
    --destdir ../out 2>&1) || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
block BUILDING.md 'pgpsigurlmangle'
[[ $block == *https://example.org/subtypes/releases/* ]] ||
  fail "$block_name: its watch file names no https://example.org/subtypes/releases/"
uscan_check "$release" good
((status == 0)) || fail "$block_name: uscan ended with status $status:"$'\n'"$log"
expect_in "$log" "Good signature" "$block_name, uscan"
[[ -f $work/packager/out/subtypes-$version.tar.gz ]] ||
  fail "$block_name: uscan did not download subtypes-$version.tar.gz:"$'\n'"$log"
mkdir "$work/changed-release"
cp "$release"/subtypes-"$version".tar.gz* "$work/changed-release/"
changed_archive=$work/changed-release/subtypes-$version.tar.gz
printf 'x' >>"$changed_archive"
uscan_check "$work/changed-release" changed
((status != 0)) || fail "$block_name: uscan took a source archive with a byte changed"
expect_in "$log" "BAD signature" "$block_name, uscan of a changed archive"
