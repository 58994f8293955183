#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""check_bom.py SCHEMA_DIR RELEASEDIR

Checks the bill of materials of a release (RELEASEDIR/*.cdx.json):
  - against CycloneDX's own published JSON schema of its specVersion, as
    CycloneDX ships it (SCHEMA_DIR holds bom-<version>*.schema.json and the
    schemas it refers to), by the Python jsonschema validator;
  - against the release itself: it names every file of the release but
    SHA256SUMS and itself, and no other, each with its SHA-256; every program
    a package holds is there, inside its package, with the SHA-256 of the
    program as the package holds it; each program names the Debian source
    packages linked into it by package URL, each with a licence; no two
    components share a bom-ref.
Prints each fault and exits 1 if there is any.
"""

import glob
import hashlib
import json
import os
import re
import sys
import urllib.parse

import jsonschema

# The package checks' own reader, imported without writing its bytecode
# into the sources, which a release must find as committed.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "checks"))
import read_package  # noqa: E402  (tests/checks/read_package.py)

PROGRAM = re.compile(r"(^|/)(bin/subtypes|subtypes\.exe)$")


def schemas(folder, version):
    """The schema of a CycloneDX version, and every schema it may refer to,
    by $id."""
    loaded, main = {}, None
    for path in sorted(glob.glob(os.path.join(folder, "*.schema.json"))):
        with open(path, encoding="utf-8") as file:
            loaded[os.path.basename(path)] = json.load(file)
        if os.path.basename(path).startswith(f"bom-{version}.") and "strict" not in path:
            main = loaded[os.path.basename(path)]
    if main is None:
        sys.exit(f"{folder} has no schema of CycloneDX {version}")
    # Each by its $id, and by the name that the others refer to it by.
    store = {}
    for name, schema in loaded.items():
        store[schema["$id"]] = schema
        store[urllib.parse.urljoin(main["$id"], name)] = schema
    return main, store


def validator(schema, store):
    """A validator of the schema's own draft that resolves its references
    from the store, never from the network."""
    kind = jsonschema.validators.validator_for(schema)
    try:
        from referencing import Registry, Resource  # jsonschema 4.18 and later
        registry = Registry().with_resources(
            (uri, Resource.from_contents(contents)) for uri, contents in store.items())
        return kind(schema, registry=registry, format_checker=kind.FORMAT_CHECKER)
    except ImportError:
        resolver = jsonschema.RefResolver(schema["$id"], schema, store=store)
        return kind(schema, resolver=resolver, format_checker=jsonschema.FormatChecker())


def programs_in(package):
    """The SHA-256 of each program a package holds, by its path in it, as
    the package checks read a package (tests/checks/read_package.py)."""
    if not package.endswith((".deb", ".tar.gz", ".zip")):
        return {}
    return {entry["path"].removeprefix("./"): entry["sha256"]
            for entry in read_package.read(package)
            if entry["type"] == "file" and PROGRAM.search(entry["path"])}


def every_component(components):
    """Each component and each it contains."""
    for component in components:
        yield component
        yield from every_component(component.get("components", []))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.splitlines()[0])
    folder, release = sys.argv[1], sys.argv[2]
    documents = glob.glob(os.path.join(release, "*.cdx.json"))
    if len(documents) != 1:
        sys.exit(f"{release} holds {len(documents)} bills of materials (*.cdx.json), not one")
    with open(documents[0], encoding="utf-8") as file:
        bom = json.load(file)
    faults = []

    schema, store = schemas(folder, bom.get("specVersion", "?"))
    for error in validator(schema, store).iter_errors(bom):
        where = "/".join(str(part) for part in error.absolute_path)
        faults.append(f"against the schema, at /{where}: {error.message}")

    components = bom.get("components", [])
    refs = [component.get("bom-ref") for component in every_component(components)]
    faults += [f"the bom-ref {ref} is not unique" for ref in sorted(set(refs))
               if refs.count(ref) > 1]
    named = {component.get("name"): component for component in components}
    held = sorted(entry for entry in os.listdir(release)
                  if entry != "SHA256SUMS" and entry != os.path.basename(documents[0]))
    for entry in held:
        component = named.get(entry)
        if component is None:
            faults.append(f"{entry} is in the release, not in the bill of materials")
            continue
        with open(os.path.join(release, entry), "rb") as file:
            digest = hashlib.sha256(file.read()).hexdigest()
        if {"alg": "SHA-256", "content": digest} not in component.get("hashes", []):
            faults.append(f"{entry}: its SHA-256 is {digest}, not what the bill of materials says")
        inside = {part.get("name"): part for part in component.get("components", [])}
        for path, program_digest in programs_in(os.path.join(release, entry)).items():
            program = inside.get(path)
            if program is None:
                faults.append(f"{entry} holds {path}, which the bill of materials does not name")
                continue
            if {"alg": "SHA-256", "content": program_digest} not in program.get("hashes", []):
                faults.append(f"{entry}: the SHA-256 of {path} is {program_digest}, "
                              "not what the bill of materials says")
            linked = program.get("components", [])
            if not linked:
                faults.append(f"{entry}: {path} names no component linked into it")
            for library in linked:
                if not library.get("purl", "").startswith(f"pkg:deb/debian/{library.get('name')}@"):
                    faults.append(f"{entry}: {path}: {library.get('name')} has no Debian "
                                  "package URL")
                if not library.get("licenses"):
                    faults.append(f"{entry}: {path}: {library.get('name')} names no licence")
    faults += [f"{name} is in the bill of materials, not in the release"
               for name in sorted(set(named) - set(held))]

    if faults:
        print(f"{documents[0]}:", *faults, sep="\n  ", file=sys.stderr)
        sys.exit(1)
    print(f"{os.path.basename(documents[0])}: valid CycloneDX {bom['specVersion']}, "
          f"{len(held)} files, each as the release holds it")


if __name__ == "__main__":
    main()
