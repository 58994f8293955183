#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""The bill of materials of a release, as CycloneDX 1.6 JSON.

bill_of_materials.py RELEASEDIR BUILD...

Writes RELEASEDIR/<name>-<version>.cdx.json for the files of RELEASEDIR
(every one but SHA256SUMS), each with its SHA-256, made by the BUILD trees
(each a build of one platform, whose packages/ and packaging/ the release
took its packages and their facts from). Every package that holds a program
contains it, as a component of its own with its SHA-256: the project's own
code alone, under the project's licence, since nothing of others is linked
into it. A component's property "subtypes:joined" says how it is joined to
the one that holds it.

The metadata name the release itself (with its package URL), the tool that
wrote the document and the maintainer who made the release, as its author.
The dependency graph gives every component: the release holds its files,
each package holds its program, and a program depends on nothing.

The document depends on nothing but those files and the build's time stamp:
its serial number is derived from their checksums, its time is the time
stamp's, so that a rebuild of the release writes the same bytes.
"""

import datetime
import hashlib
import json
import os
import re
import sys
import uuid

# The one reader of packages, beside this script; its bytecode is not
# written into the sources, which a release must find as they are.
sys.dont_write_bytecode = True
import read_package  # noqa: E402


def sha256(data):
    """The SHA-256 of bytes, in hexadecimal."""
    return hashlib.sha256(data).hexdigest()


def facts(build):
    """What a build resolved: version, epoch, maintainer."""
    with open(os.path.join(build, "packaging", "release"), encoding="utf-8") as file:
        return dict(line.split("=", 1) for line in file.read().splitlines())


def members(package):
    """Each regular file a package holds: its path in the package and bytes,
    as the one reader of packages reads them (read_package.py)."""
    for entry in read_package.read(package, with_data=True):
        if entry["type"] == "file":
            yield entry["path"].removeprefix("./"), entry["data"]


def distribution_version():
    """This machine's Debian release, as os-release gives it."""
    with open("/etc/os-release", encoding="utf-8") as file:
        for line in file:
            if line.startswith("VERSION_ID="):
                return line.split("=", 1)[1].strip().strip('"')
    return "unknown"


def joined(how):
    """The property that says how a component is joined to its parent."""
    return [{"name": "subtypes:joined", "value": how}]


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: bill_of_materials.py RELEASEDIR BUILD...")
    release, builds = sys.argv[1], sys.argv[2:]
    known = facts(builds[0])
    name = "subtypes"
    document = f"{name}-{known['version']}.cdx.json"
    distribution = distribution_version()

    # The program each package of a build holds, by package file.
    programs = {}
    for build in builds:
        program = facts(build)["program"]
        with open(os.path.join(build, "packages", "SHA256SUMS"), encoding="utf-8") as file:
            for line in file:
                programs.setdefault(line.split()[1], program)

    files = sorted(entry for entry in os.listdir(release)
                   if entry not in ("SHA256SUMS", document)
                   and os.path.isfile(os.path.join(release, entry)))
    components, sums = [], []
    for entry in files:
        with open(os.path.join(release, entry), "rb") as file:
            digest = sha256(file.read())
        sums.append(f"{digest}  {entry}")
        component = {"type": "file", "bom-ref": entry, "name": entry,
                     "hashes": [{"alg": "SHA-256", "content": digest}]}
        if entry in programs:
            wanted = programs[entry]
            held = [(path, data) for path, data in members(os.path.join(release, entry))
                    if path.endswith("/" + wanted) or path == wanted]
            if len(held) > 1:
                sys.exit(f"{entry} holds more than one {wanted}")
            if held:
                path, data = held[0]
                component["components"] = [{
                    "type": "application", "bom-ref": f"{entry}/{path}", "name": path,
                    "version": known["version"],
                    "hashes": [{"alg": "SHA-256", "content": sha256(data)}],
                    "licenses": [{"license": {"id": "MIT"}}],
                    "description": "the project's own code alone: nothing of others is linked in",
                    "properties": joined("contained")}]
        components.append(component)

    epoch = int(known["epoch"])
    stamp = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    maintainer = re.fullmatch(r"(.+?) <([^>]+)>", known["maintainer"])
    if maintainer is None:
        sys.exit(f"the maintainer `{known['maintainer']}` is not 'Name <address>'")
    root = f"{name}@{known['version']}"
    bom = {
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "serialNumber": "urn:uuid:" + str(uuid.uuid5(uuid.NAMESPACE_OID, "\n".join(sums))),
        "version": 1,
        "metadata": {
            "timestamp": stamp.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "tools": {"components": [{
                "type": "application", "name": f"{name} bill_of_materials.py",
                "version": known["version"],
                "description": "packaging/bill_of_materials.py of the release's sources"}]},
            "authors": [{"name": maintainer.group(1), "email": maintainer.group(2)}],
            "component": {
                "type": "application", "bom-ref": root, "name": name,
                "version": known["version"], "purl": f"pkg:generic/{name}@{known['version']}",
                "supplier": {"name": maintainer.group(1)},
                "licenses": [{"license": {"id": "MIT"}}]},
            "properties": [{"name": "subtypes:built-on", "value": f"Debian {distribution}"}]},
        "components": components,
        "dependencies": [{"ref": root, "dependsOn": [c["bom-ref"] for c in components]}]
        + [{"ref": c["bom-ref"], "dependsOn": [p["bom-ref"] for p in c.get("components", [])]}
           for c in components]
        + [{"ref": p["bom-ref"], "dependsOn": []}
           for c in components for p in c.get("components", [])],
    }
    with open(os.path.join(release, document), "w", encoding="utf-8") as file:
        json.dump(bom, file, indent=2, ensure_ascii=True)
        file.write("\n")


if __name__ == "__main__":
    main()
