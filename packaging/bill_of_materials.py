#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""The bill of materials of a release, as CycloneDX 1.6 JSON.

bill_of_materials.py RELEASEDIR BUILD...

Writes RELEASEDIR/<name>-<version>.cdx.json for the files of RELEASEDIR
(every one but SHA256SUMS), each with its SHA-256, made by the BUILD trees
(each a build of one platform, whose packages/ and packaging/ the release
took its packages and their facts from). Every package that holds a program
contains it, as a component of its own with its SHA-256, and the program in
turn contains, statically linked, each Debian source package whose code the
build found in it (packaging/components.json), with its version, its package
URL and its licence as an SPDX expression. A component's property
"subtypes:joined" says how it is joined to the one that holds it.

The document depends on nothing but those files and the build's time stamp:
its serial number is derived from their checksums, its time is the time
stamp's, so that a rebuild of the release writes the same bytes.
"""

import datetime
import hashlib
import io
import json
import os
import subprocess
import sys
import tarfile
import urllib.parse
import uuid
import zipfile


def sha256(data):
    """The SHA-256 of bytes, in hexadecimal."""
    return hashlib.sha256(data).hexdigest()


def facts(build):
    """What a build resolved: version, epoch, maintainer."""
    with open(os.path.join(build, "packaging", "release"), encoding="utf-8") as file:
        return dict(line.split("=", 1) for line in file.read().splitlines())


def members(package):
    """Each regular file a package holds: its path in the package and bytes."""
    if package.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            for info in archive.infolist():
                if not info.is_dir():
                    yield info.filename, archive.read(info)
        return
    if package.endswith(".deb"):
        tree = subprocess.run(["dpkg-deb", "--fsys-tarfile", package], capture_output=True,
                              check=True).stdout
        archive = tarfile.open(fileobj=io.BytesIO(tree))
    else:
        archive = tarfile.open(package)
    with archive:
        for info in archive:
            if info.isfile():
                yield info.name.removeprefix("./"), archive.extractfile(info).read()


def purl(component, distribution):
    """The package URL of a Debian source package at its version."""
    version = urllib.parse.quote(component["version"], safe="")
    return (f"pkg:deb/debian/{component['source']}@{version}"
            f"?arch=source&distro=debian-{distribution}")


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

    # The program and its components, by package file.
    programs = {}
    for build in builds:
        with open(os.path.join(build, "packaging", "components.json"), encoding="utf-8") as file:
            made_of = json.load(file)
        with open(os.path.join(build, "packages", "SHA256SUMS"), encoding="utf-8") as file:
            for line in file:
                programs.setdefault(line.split()[1], (build, made_of))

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
            build, made_of = programs[entry]
            held = [(path, data) for path, data in members(os.path.join(release, entry))
                    if path.endswith("/" + made_of["program"]) or path == made_of["program"]]
            if len(held) > 1:
                sys.exit(f"{entry} holds more than one {made_of['program']}")
            if held and made_of["program"]:
                path, data = held[0]
                licences = ["MIT"] + [c["license"] for c in made_of["components"]]
                program = {
                    "type": "application", "bom-ref": f"{entry}/{path}", "name": path,
                    "version": known["version"],
                    "hashes": [{"alg": "SHA-256", "content": sha256(data)}],
                    "licenses": [{"expression": " AND ".join(
                        f"({licence})" if " OR " in licence else licence
                        for licence in licences)}],
                    "properties": joined("contained"),
                    "components": []}
                for part in made_of["components"]:
                    link = purl(part, distribution)
                    linked = ", ".join(
                        item["file"] if item["members"] is None
                        else f"{item['members']} of {item['file']}" for item in part["files"])
                    program["components"].append({
                        "type": "library", "bom-ref": f"{entry}/{path}/{link}",
                        "name": part["source"], "version": part["version"], "purl": link,
                        "copyright": part["copyright"],
                        "licenses": [{"expression": part["license"]}],
                        "description": f"from {', '.join(part['packages'])}: {linked}",
                        "properties": joined("statically linked")})
                component["components"] = [program]
        components.append(component)

    epoch = int(known["epoch"])
    stamp = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    bom = {
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "serialNumber": "urn:uuid:" + str(uuid.uuid5(uuid.NAMESPACE_OID, "\n".join(sums))),
        "version": 1,
        "metadata": {
            "timestamp": stamp.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "component": {
                "type": "application", "bom-ref": f"{name}@{known['version']}", "name": name,
                "version": known["version"],
                "supplier": {"name": known["maintainer"].split(" <")[0]},
                "licenses": [{"license": {"id": "MIT"}}]},
            "properties": [{"name": "subtypes:built-on", "value": f"Debian {distribution}"}]},
        "components": components,
    }
    with open(os.path.join(release, document), "w", encoding="utf-8") as file:
        json.dump(bom, file, indent=2, ensure_ascii=True)
        file.write("\n")


if __name__ == "__main__":
    main()
