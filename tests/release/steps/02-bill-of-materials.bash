# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# The bill of materials is valid by CycloneDX's own schema and by its
# library's strict validator (cyclonedx/validate.js), and names every file
# of the release and every program in it, with their checksums and
# licences, its tool, author and package URL and a dependency graph of what
# holds what; each package's copyright file, read strictly by
# python3-debian, gives each of its files one stanza, with the licence the
# bill of materials gives it (check_bom.py).

echo "== the bill of materials, against CycloneDX's schema, the release and its notices"
# Debian's own Python, its jsonschema and python3-debian, whatever else PATH
# names.
PYTHONPATH=$sources/packaging /usr/bin/python3 "$sources/tests/release/check_bom.py" \
  "$sources/$bom_schemas" "$release" ||
  fail "the bill of materials is not valid, or not the release's"
NODE_PATH=$sources/$bom_validator/node_modules node "$sources/tests/release/cyclonedx/validate.js" \
  "$release/subtypes-$version.cdx.json" ||
  fail "the bill of materials is not valid by CycloneDX's own strict validator"
