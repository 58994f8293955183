# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""The Windows program starts on a bare installation of every Windows it
claims, from the oldest on.

Settings: IMAGE, the program; NAME, VERSION (major.minor) and WINNT (its
_WIN32_WINNT value) of the oldest Windows; COMPILER, COMPILER_ID (GNU or
Clang) and FLAGS, the build's C++ compiler and its flags; CRT, the import library of that Windows' own C
runtime; NM, the toolchain's nm; WORK, a folder of the check's own;
DEFINITION, the definition the program's import library was made from, or
empty; MISSING, the functions (comma-separated) that a control must be
found missing, or empty.

The program must
  - be a 32-bit x86 console program (PE32, i386, the console subsystem);
  - keep address-space randomisation and data-execution prevention, and
    say that it has no structured exception handler and is aware of a
    terminal server;
  - import only DLLs that every Windows installation has (KERNEL32.dll and
    msvcrt.dll), so that it needs nothing else installed, and nothing from
    the newer C runtimes (ucrtbase, api-ms-win-*, vcruntime); with
    DEFINITION, exactly the functions of KERNEL32.dll that it names;
  - ask for no newer Windows than the oldest: the OS and subsystem versions
    in its header are no higher than VERSION;
  - import only what the oldest Windows has, judged from the file itself,
    since Wine runs images that such a Windows refuses: every function from
    KERNEL32.dll is one the toolchain's Windows headers declare for that
    version, read by COMPILER with FLAGS, and every one from msvcrt.dll is
    exported by that Windows' own C runtime, as CRT lists it.
With MISSING, exactly those functions must be found missing instead, and
nothing else be wrong: the control that proves the check can fail.
"""

import os
import re
import shlex
import subprocess

import pytest

import read_image


def version(text):
    return tuple(int(part) for part in text.split("."))


@pytest.fixture(scope="module")
def headers(settings):
    return read_image.read(settings["IMAGE"])


@pytest.fixture(scope="module")
def imports(headers):
    """The functions imported from each DLL, by the DLL's name in lower case."""
    taken = {}
    for dll, functions in headers.get("imports", {}).items():
        taken.setdefault(dll.lower(), []).extend(functions)
    return taken


def test_a_32_bit_console_program(headers):
    assert (headers["format"], headers["magic"], headers["machine"]) == (
        "pe", "PE32", "IMAGE_FILE_MACHINE_I386"), "not a 32-bit x86 Windows image"
    assert headers["subsystem"] == "IMAGE_SUBSYSTEM_WINDOWS_CUI", "not a console program"


# Loaded at a random address, its data never run, no exception handler (it
# has none), at home on a terminal server (it has no user interface).
@pytest.mark.parametrize("protection", ["DYNAMIC_BASE", "NX_COMPAT", "NO_SEH",
                                        "TERMINAL_SERVER_AWARE"])
def test_keeps_its_protections(headers, protection):
    assert f"IMAGE_DLLCHARACTERISTICS_{protection}" in headers["dll_characteristics"]


def test_imports_only_dlls_every_windows_has(imports):
    assert imports, "imports nothing at all: not read?"
    assert set(imports) <= {"kernel32.dll", "msvcrt.dll"}


def test_imports_exactly_what_its_definition_names(settings, imports):
    if not settings["DEFINITION"]:
        pytest.skip("no definition of the imports: an image through the C runtime")
    with open(settings["DEFINITION"], encoding="ascii") as file:
        named = sorted(re.sub(r"@[0-9]+$", "", line.strip()) for line in file
                       if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*@[0-9]+", line.strip()))
    assert list(imports) == ["kernel32.dll"] and sorted(imports["kernel32.dll"]) == named, (
        f"imports {imports}, not exactly what {settings['DEFINITION']} names from KERNEL32.dll")


@pytest.mark.parametrize("kind", ["os", "subsystem"])
def test_asks_for_no_newer_windows(settings, headers, kind):
    assert version(headers[f"{kind}_version"]) <= version(settings["VERSION"]), (
        f"its {kind} version is newer than {settings['NAME']} ({settings['VERSION']})")


def undeclared(settings, functions):
    """The functions the Windows headers leave undeclared for the oldest
    Windows, each error of the compiler one of them."""
    if not functions:
        return []
    os.makedirs(settings["WORK"], exist_ok=True)
    probe = os.path.join(settings["WORK"], "kernel32_imports.cpp")
    with open(probe, "w", encoding="ascii") as file:
        file.write("#include <windows.h>\n\nstatic const void* const imported[] = {\n")
        file.writelines(f"    reinterpret_cast<const void*>(&{name}),\n" for name in functions)
        file.write("};\n")
    compiler = settings["COMPILER"]
    every_error = (["-ferror-limit=0", "-fno-spell-checking"] if settings["COMPILER_ID"] == "Clang"
                   else ["-fmax-errors=0"])
    compiled = subprocess.run(
        [compiler, *shlex.split(settings["FLAGS"]), *every_error, "-fsyntax-only",
         "-Wno-unused-variable", f"-D_WIN32_WINNT={settings['WINNT']}",
         f"-DWINVER={settings['WINNT']}", probe],
        capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    output = compiled.stdout + compiled.stderr
    # GCC: 'name' was not declared; Clang: use of undeclared identifier 'name'.
    names = re.findall(r"'([A-Za-z0-9_]+)' was not declared|undeclared identifier '([A-Za-z0-9_]+)'",
                       output)
    names = [gcc or clang for gcc, clang in names]
    errors = output.count("error:")
    assert errors == len(names) and (compiled.returncode == 0 or errors), (
        f"cannot read the Windows headers for the imports:\n{output}")
    return names


def not_exported(settings, functions):
    """The functions the oldest Windows' C runtime does not export: in nm's
    portable listing of its import library, a function the DLL exports is
    imported through its __imp__ symbol, of type I."""
    listed = subprocess.run([settings["NM"], "--portability", "--defined-only", settings["CRT"]],
                            capture_output=True, text=True, check=True).stdout
    exported = set(re.findall(r"^__imp__(\S+) I ", listed, re.MULTILINE))
    assert exported, f"no exports read from {settings['CRT']}"
    return [name for name in functions if name not in exported]


def test_imports_only_what_the_oldest_windows_has(settings, imports):
    missing = (undeclared(settings, imports.get("kernel32.dll", []))
               + not_exported(settings, imports.get("msvcrt.dll", [])))
    expected = [name for name in settings["MISSING"].split(",") if name]
    assert sorted(missing) == sorted(expected), (
        f"{settings['NAME']} lacks {missing}" + (f", where the control expects {expected}"
                                                  if expected else ""))
