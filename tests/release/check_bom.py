#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""check_bom.py SCHEMA_DIR RELEASEDIR

Checks the bill of materials of a release (RELEASEDIR/*.cdx.json):
  - against CycloneDX's own published JSON schema of its specVersion, as
    CycloneDX ships it (SCHEMA_DIR holds bom-<version>*.schema.json and the
    schemas it refers to), by the Python jsonschema validator;
  - against the release itself: it names every file of the release but
    SHA256SUMS, the signatures (*.asc, which are made after it) and itself,
    and no other, each with its SHA-256; every program
    a package holds is there, inside its package, with the SHA-256 of the
    program as the package holds it, under the project's licence, holding
    nothing of others; no two components share a bom-ref; the metadata name
    the tool that wrote it, the release's maintainer (its build record's) as
    its author, and the release by its package URL; the dependency graph
    gives every component once, each depending on exactly what it holds;
  - against the notices: the copyright file of each .deb and .tar.gz, read
    by python3-debian as Debian's machine-readable format, strictly, gives
    every file the package holds one stanza, whose licence is the one the
    bill of materials gives it (its program's, or the release's).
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
from debian import copyright as debian_copyright

# The one reader of packages, packaging/read_package.py, which the caller
# puts on PYTHONPATH, as the release test does; its bytecode is not written
# into the sources, which a release must find as they are.
sys.dont_write_bytecode = True
import read_package  # noqa: E402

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


def entries(package):
    """What a package holds, as the package checks read a package
    (packaging/read_package.py): each entry's path (without "./"), type
    and SHA-256."""
    if not package.endswith((".deb", ".tar.gz", ".zip")):
        return []
    return [dict(entry, path=entry["path"].removeprefix("./"))
            for entry in read_package.read(package, with_data=True)]


def notices_faults(held, licence_of):
    """The faults of a package's copyright files: each must parse, strictly,
    and give each file of the package under its folder (the prefix: usr/ or
    the archive's one folder), by its path there, exactly one stanza, with
    the licence that licence_of gives its path in the package."""
    faults = []
    files = [entry for entry in held if entry["type"] == "file"]
    for notices in (entry for entry in files if entry["path"].endswith("/copyright")):
        prefix = notices["path"].split("share/doc/")[0]
        text = notices["data"].decode("utf-8")
        try:
            parsed = debian_copyright.Copyright(text.splitlines(), strict=True)
        except (ValueError, debian_copyright.Error) as error:
            faults.append(f"{notices['path']} is not Debian's machine-readable format: {error}")
            continue
        for entry in files:
            if not entry["path"].startswith(prefix):
                continue
            path = entry["path"][len(prefix):]
            stanzas = [stanza for stanza in parsed.all_files_paragraphs() if stanza.matches(path)]
            if len(stanzas) != 1:
                faults.append(f"{notices['path']}: {len(stanzas)} stanzas match {path}, not one")
            elif stanzas[0].license.synopsis != licence_of(entry["path"]):
                faults.append(f"{notices['path']} gives {path} the licence "
                              f"{stanzas[0].license.synopsis}, the bill of materials "
                              f"{licence_of(entry['path'])}")
    return faults


def licence(component):
    """The licence a component names: an SPDX identifier or expression."""
    licences = component.get("licenses", [])
    if len(licences) != 1:
        return None
    return licences[0].get("expression") or licences[0].get("license", {}).get("id")


def every_component(components):
    """Each component and each it contains."""
    for component in components:
        yield component
        yield from every_component(component.get("components", []))


def metadata_faults(bom, release):
    """The metadata: the tool that wrote the document, the release's
    maintainer as its author, and the release's package URL."""
    faults = []
    metadata = bom.get("metadata", {})
    tools = metadata.get("tools", {}).get("components", [])
    if not tools or not all(tool.get("name") and tool.get("version") for tool in tools):
        faults.append("the metadata name no tool, with its version, that wrote the document")
    records = glob.glob(os.path.join(release, "*.buildinfo"))
    maintainer = ""
    if len(records) == 1:
        with open(records[0], encoding="utf-8") as file:
            maintainer = next((line.split(": ", 1)[1].strip() for line in file
                               if line.startswith("Maintainer: ")), "")
    authors = [f"{author.get('name')} <{author.get('email')}>"
               for author in metadata.get("authors", [])]
    if authors != [maintainer]:
        faults.append(f"the metadata name the authors {authors}, not the release's maintainer "
                      f"{maintainer!r}")
    component = metadata.get("component", {})
    expected = f"pkg:generic/{component.get('name')}@{component.get('version')}"
    if component.get("purl") != expected:
        faults.append(f"the release's package URL is {component.get('purl')}, not {expected}")
    return faults


def dependency_faults(bom):
    """The dependency graph: every component, and the release, once; the
    release depends on its files, each component on those it holds."""
    root = bom.get("metadata", {}).get("component", {})
    expected = {root.get("bom-ref"): [c.get("bom-ref") for c in bom.get("components", [])]}
    for component in every_component(bom.get("components", [])):
        expected[component.get("bom-ref")] = [
            part.get("bom-ref") for part in component.get("components", [])]
    graph = bom.get("dependencies", [])
    refs = [entry.get("ref") for entry in graph]
    faults = [f"the dependency graph gives {ref} more than once"
              for ref in sorted(set(refs)) if refs.count(ref) > 1]
    given = {entry.get("ref"): sorted(entry.get("dependsOn", [])) for entry in graph}
    for ref, parts in expected.items():
        if ref not in given:
            faults.append(f"the dependency graph does not give {ref}")
        elif given[ref] != sorted(parts):
            faults.append(f"the dependency graph has {ref} depend on {given[ref]}, "
                          f"not on what it holds, {sorted(parts)}")
    faults += [f"the dependency graph gives {ref}, which is no component"
               for ref in sorted(set(given) - set(expected))]
    return faults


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
                  if entry not in ("SHA256SUMS", os.path.basename(documents[0]))
                  and not entry.endswith(".asc"))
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
        held_files = entries(os.path.join(release, entry))
        programs = {item["path"]: item["sha256"] for item in held_files
                    if item["type"] == "file" and PROGRAM.search(item["path"])}
        for path, program_digest in programs.items():
            program = inside.get(path)
            if program is None:
                faults.append(f"{entry} holds {path}, which the bill of materials does not name")
                continue
            if {"alg": "SHA-256", "content": program_digest} not in program.get("hashes", []):
                faults.append(f"{entry}: the SHA-256 of {path} is {program_digest}, "
                              "not what the bill of materials says")
            if licence(program) != "MIT":
                faults.append(f"{entry}: {path} is under {licence(program)}, not the project's MIT")
            if program.get("components"):
                faults.append(f"{entry}: {path} holds components of others, which its link "
                              "never takes")
        release_licence = licence(bom.get("metadata", {}).get("component", {}))
        faults += notices_faults(held_files, lambda path, inside=inside, default=release_licence:
                                 licence(inside[path]) if path in inside else default)
    faults += [f"{name} is in the bill of materials, not in the release"
               for name in sorted(set(named) - set(held))]
    faults += metadata_faults(bom, release)
    faults += dependency_faults(bom)

    if faults:
        print(f"{documents[0]}:", *faults, sep="\n  ", file=sys.stderr)
        sys.exit(1)
    print(f"{os.path.basename(documents[0])}: valid CycloneDX {bom['specVersion']}, "
          f"{len(held)} files, each as the release holds it")


if __name__ == "__main__":
    main()
