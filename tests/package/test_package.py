# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""A release package, taken as a user takes it.

Settings: PACKAGE, the package; WORK, a folder of the check's own; FILES,
the paths it must hold (`|`-separated, relative to the folder it unpacks
into); TOP, the one folder every entry of an archive lies in, or empty;
PROGRAM, the program's path among FILES, or empty; SOURCE, the sources;
NOTICES, the path of its notices; LICENSE, the project's licence; EPOCH,
the build's time stamp; HEADERS and HEADERS_AT, a folder of the sources and
the path the package holds its files at, or empty; ROOT, ON to run the
program as the root of the unpacked tree; WINE, the command that runs a
Windows program in a prefix of the check's own (`|`-separated), or empty;
LINTIAN, lintian, or empty.

Unpacked into an empty folder (a .deb with dpkg-deb, anything else as an
archive), the package must hold exactly FILES, each entry of an archive in
TOP (so that --strip-components=1 drops exactly that folder); with HEADERS,
exactly that folder's files at HEADERS_AT; it must record every folder as
0755 and every file as 0644 or 0755 (read_package.py), and every entry of a
.deb or a .tar.gz at the time EPOCH; its README (README.txt, or
README.md.gz, and PROGRAM.txt or PROGRAM.md.gz, which the program's
packages hold with it, or REFERENCE.md.gz, which the development package
holds) must name, between backquotes, no path that the sources hold
and the package does not; the texts of a ZIP must be plain ASCII with
Windows line ends; its notices must hold LICENSE's text in full, and a .deb
must name nothing in Built-Using. Its program, if it has one, must be
stripped (no symbol table entry, read_image.py) and, run in an empty
working folder with arguments and the package itself as its standard
input (as the root of the unpacked tree with ROOT, under WINE with WINE),
end with status 0, write nothing and leave its folder empty. With LINTIAN,
lintian, at its most pedantic, must find nothing that the package's own
overrides (packaging/subtypes.lintian-overrides, where a distributor looks)
do not explain; an override may go unused, since lintian releases name the
same finding differently.
"""

import gzip
import os
import re
import shutil
import subprocess
import tarfile
import zipfile

import pytest

import read_image
import read_package


def listed(text):
    return [item for item in text.split("|") if item]


@pytest.fixture(scope="module")
def package(settings):
    path = settings["PACKAGE"]
    assert os.path.exists(path), (f"there is no package {path}: make it first (the test "
                                  "package.make, or `cpack --preset <preset>` once the build is there)")
    return path


@pytest.fixture(scope="module")
def tree(settings, package):
    """The package, unpacked into an empty folder."""
    work = settings["WORK"]
    shutil.rmtree(work, ignore_errors=True)
    unpacked = os.path.join(work, "unpacked")
    os.makedirs(unpacked)
    if package.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", package, unpacked], check=True)
    elif package.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            archive.extractall(unpacked)
    else:
        with tarfile.open(package) as archive:
            archive.extractall(unpacked)
    return unpacked


@pytest.fixture(scope="module")
def held(tree):
    """Every file of the unpacked tree, by its path there."""
    return sorted(os.path.relpath(os.path.join(folder, name), tree)
                  for folder, _, names in os.walk(tree) for name in names)


@pytest.fixture(scope="module")
def entries(package):
    return read_package.read(package)


def test_holds_exactly_its_files(settings, held, entries):
    assert held == sorted(listed(settings["FILES"]))
    top = settings["TOP"]
    if top:
        outside = [entry["path"] for entry in entries
                   if entry["path"] != top and not entry["path"].startswith(top + "/")]
        assert not outside, f"entries outside the one folder {top}/"


def test_holds_exactly_the_headers_of_the_sources(settings, held):
    if not settings["HEADERS"]:
        pytest.skip("a package without the headers")
    at = settings["HEADERS_AT"] + "/"
    headers = sorted(path[len(at):] for path in held if path.startswith(at))
    assert headers == sorted(os.listdir(settings["HEADERS"]))


def test_every_folder_0755_and_file_0644_or_0755(entries):
    odd = [f"{entry['path']}: a {entry['type']} of mode {entry['mode']:04o}" for entry in entries
           if not (entry["type"] == "folder" and entry["mode"] == 0o755)
           and not (entry["type"] == "file" and entry["mode"] in (0o644, 0o755))]
    assert not odd


def test_every_entry_at_the_time_stamp(settings, package, entries):
    if package.endswith(".zip"):
        pytest.skip("a ZIP records local times, which the reproducibility test holds still")
    odd = [f"{entry['path']}: {entry['mtime']}" for entry in entries
           if entry["mtime"] != int(settings["EPOCH"])]
    assert not odd, f"times other than the time stamp, {settings['EPOCH']}"


def readme(tree, files):
    """The texts a reader of the package reads: its README, and the
    program's document or the reference, whichever it holds."""
    texts = []
    for path in files:
        if re.search(r"(^|/)(README|PROGRAM)\.txt$", path):
            with open(os.path.join(tree, path), encoding="utf-8") as file:
                texts.append(file.read())
        if re.search(r"(^|/)(README|PROGRAM|REFERENCE)\.md\.gz$", path):
            with gzip.open(os.path.join(tree, path), "rt", encoding="utf-8") as file:
                texts.append(file.read())
    return "\n".join(texts)


def test_readme_names_nothing_only_the_sources_hold(settings, tree):
    files = listed(settings["FILES"])
    quoted = sorted(set(re.findall(r"`([^`\n]+)`", readme(tree, files))))
    only_in_sources = [
        token for token in quoted
        if re.fullmatch(r"[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/?", token)
        and os.path.exists(os.path.join(settings["SOURCE"], token))
        and not any(re.search(r"(^|/)" + re.escape(token.rstrip("/")) + "$", path)
                    for path in files)]
    assert not only_in_sources, "the README names what only the sources hold"


def test_development_package_carries_readme_and_reference(settings, tree, held):
    if not settings["HEADERS"]:
        pytest.skip("the program's package: its README is held by test_holds_exactly_its_files")
    texts = {}
    for name in ("README.md", "REFERENCE.md"):
        found = [path for path in held if path.endswith(f"doc/libsubtypes-dev/{name}.gz")]
        assert found, f"the development package holds no share/doc/libsubtypes-dev/{name}.gz"
        with gzip.open(os.path.join(tree, found[0]), "rt", encoding="utf-8") as file:
            texts[name] = file.read()
    with open(os.path.join(settings["SOURCE"], "REFERENCE.md"), encoding="utf-8") as file:
        assert texts["REFERENCE.md"] == file.read(), "the reference is not the sources' REFERENCE.md"
    assert "subtypes::subtype" in texts["README.md"], "the README names no subtypes::subtype"


def test_texts_read_as_plain_text_on_windows(settings, package, tree):
    if not package.endswith(".zip"):
        pytest.skip("only a ZIP's texts are read on Windows")
    for path in (path for path in listed(settings["FILES"]) if path.endswith(".txt")):
        with open(os.path.join(tree, path), "rb") as file:
            text = file.read()
        assert all(byte in (9, 10, 13) or 32 <= byte < 127 for byte in text), (
            f"{path} is not plain ASCII")
        assert b"\r" not in text.replace(b"\r\n", b"") and b"\n" not in text.replace(b"\r\n", b""), (
            f"{path} has a line that does not end in CR LF")


def words(text):
    return " ".join(text.split())


def test_notices_carry_the_licence_in_full(settings, package, tree):
    with open(settings["LICENSE"], encoding="utf-8") as file:
        licence = file.read()
    with open(os.path.join(tree, settings["NOTICES"]), encoding="utf-8") as file:
        notices = file.read().replace("\r\n", "\n")
    # As the copyright format writes a multi-line value: an empty line as " .".
    notices = re.sub(r"\n [.]\n", "\n\n", notices)
    permission = words(licence[licence.index("Permission "):])
    assert permission in words(notices), "the text of the licence (LICENSE) is not there in full"
    if package.endswith(".deb"):
        field = subprocess.run(["dpkg-deb", "--field", package, "Built-Using"],
                               capture_output=True, text=True, check=True).stdout.strip()
        assert field == "", "its Built-Using field names code of others"


def test_program_is_stripped_and_runs(settings, package, tree):
    program = settings["PROGRAM"]
    if not program:
        pytest.skip("a package without the program")
    assert read_image.read(os.path.join(tree, program))["symbols"] == 0, "not stripped"
    folder = os.path.join(settings["WORK"], "run")
    os.makedirs(folder)
    wine = listed(settings["WINE"])
    if settings["ROOT"] == "ON":
        command = (["chroot", tree, "/" + program] if os.geteuid() == 0
                   else ["unshare", "--map-root-user", f"--root={tree}", "/" + program])
    elif wine:
        prefix = subprocess.run([*wine, "wineboot", "--init"], cwd=settings["WORK"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert prefix.returncode == 0, "cannot create a Wine prefix"
        command = [*wine, os.path.join(tree, program)]
    else:
        command = [os.path.join(tree, program)]
    # Its streams go to files, not pipes: a wineserver that a Wine program
    # starts keeps what it inherited open a while after the program ends.
    written = [os.path.join(settings["WORK"], name) for name in ("output", "errors")]
    with open(package, "rb") as standard_input, open(written[0], "wb") as output, \
            open(written[1], "wb") as errors:
        status = subprocess.run([*command, "5", "7", "--help"], cwd=folder, stdin=standard_input,
                                stdout=output, stderr=errors).returncode
    texts = []
    for path in written:
        with open(path, "rb") as file:
            texts.append(file.read())
    assert (status, *texts, os.listdir(folder)) == (0, b"", b"", [])


def test_lintian_finds_nothing_unexplained(settings, package):
    if not settings["LINTIAN"]:
        pytest.skip("lintian reads only a .deb")
    run = subprocess.run([settings["LINTIAN"], "--display-info", "--pedantic",
                          "--display-experimental", "--fail-on", "error,warning", package],
                         capture_output=True, text=True)
    overrides = os.path.join(settings["SOURCE"], "packaging", "subtypes.lintian-overrides")
    with open(overrides, encoding="utf-8") as file:
        overridden = {line.split()[1] for line in file if line.strip() and line[0] != "#"}
    findings = [line for line in run.stdout.splitlines() if re.match(r"[EWIPX]: ", line)
                and not re.match(r"I: [^ ]+: unused-override (%s) " % "|".join(overridden), line)]
    assert (run.returncode, findings) == (0, []), run.stdout + run.stderr
