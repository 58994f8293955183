# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""The Linux program keeps the protections its link gives it.

Settings: IMAGE, the program; OWN_ENTRY, ON when it starts at its own entry;
CET, ON when it was built for indirect-branch tracking (-fcf-protection),
which it must then say and honour.

Read from its ELF headers (read_image.py), the program must be
  - a position-independent executable, loaded at a random address (PIE);
  - with a read-write stack, never executable (NX);
  - read-only once loaded: at its own entry, with no writable load segment
    at all (the process tests see the same of the running process); through
    the C runtime, with full RELRO: a RELRO segment, and every symbol bound
    before the program runs (BIND_NOW), which the dynamic loader makes
    read-only.
Starting at its own entry, with nothing to load or prepare it, it must also
ask for nothing of the sort: no dynamic loader (PT_INTERP), no shared
library (DT_NEEDED), no relocation (nothing would apply it) and no
initializer (nothing would call it).
Wherever its note says it was built for indirect-branch tracking (IBT), the
first instruction at its entry address marks it as a target of a jump
(endbr64 or endbr32), as every other such target is marked.
"""

import pytest

import read_image

ENDBR = {"EM_X86_64": bytes.fromhex("f30f1efa"), "EM_386": bytes.fromhex("f30f1efb")}


@pytest.fixture(scope="module")
def headers(settings):
    facts = read_image.read(settings["IMAGE"])
    assert facts["format"] == "elf", f"{settings['IMAGE']} is not an ELF image"
    return facts


@pytest.fixture(scope="module")
def own_entry(settings):
    return settings["OWN_ENTRY"] == "ON"


def test_position_independent(headers):
    assert headers["type"] == "ET_DYN", "not position-independent"
    assert "DF_1_PIE" in headers["flags_1"], "position-independent, but not marked as an executable"


def test_stack_not_executable(headers):
    assert headers["stack"] == "RW", "the stack is not read-write only (NX)"


def test_read_only_once_loaded(headers, own_entry):
    if own_entry:
        assert headers["loaded"], "no load segment"
        writable = [flags for flags in headers["loaded"] if "W" in flags]
        assert writable == [], f"load segments that stay writable while it runs: {writable}"
        assert all(flags in ("R", "RX") for flags in headers["loaded"]), headers["loaded"]
        return
    assert "PT_GNU_RELRO" in headers["segments"], "no RELRO segment"
    assert "DF_BIND_NOW" in headers["flags"], "not bound at start-up (only partial RELRO)"


def test_loads_nothing_at_its_own_entry(headers, own_entry):
    if not own_entry:
        pytest.skip("the program starts through the C runtime")
    assert "PT_INTERP" not in headers["segments"], "asks for a dynamic loader"
    assert headers["needed"] == [], "needs shared libraries"
    assert headers["relocations"] == 0, "has relocations, which nothing applies"
    assert headers["initializers"] == 0, "has initializers, which nothing calls"


def test_entry_is_a_branch_target_where_tracked(headers, settings):
    if settings["CET"] == "ON":
        assert {"IBT", "SHSTK"} <= set(headers["x86_features"]), \
            f"built for CET, but its note says only {headers['x86_features']}"
    if "IBT" not in headers["x86_features"]:
        pytest.skip("not built for indirect-branch tracking")
    endbr = ENDBR[headers["machine"]]
    assert headers["entry_code"].startswith(endbr), \
        f"its entry begins with {headers['entry_code'][:4].hex()}, not {endbr.hex()} (endbr)"
