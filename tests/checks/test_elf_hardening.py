# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""The Linux program keeps the protections its link gives it.

Settings: IMAGE, the program; OWN_ENTRY, ON when it starts at its own entry.

Read from its ELF headers (read_image.py), the program must be
  - a position-independent executable, loaded at a random address (PIE);
  - with a read-write stack, never executable (NX);
  - with full RELRO: a RELRO segment, and every symbol bound before the
    program runs (BIND_NOW), so that the relocation tables are read-only.
Starting at its own entry, with nothing to load or prepare it, it must also
ask for nothing of the sort: no dynamic loader (PT_INTERP), no shared
library (DT_NEEDED), no relocation (nothing would apply it) and no
initializer (nothing would call it).
"""

import pytest

import read_image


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


def test_full_relro(headers):
    assert "PT_GNU_RELRO" in headers["segments"], "no RELRO segment"
    assert "DF_BIND_NOW" in headers["flags"], "not bound at start-up (only partial RELRO)"


def test_loads_nothing_at_its_own_entry(headers, own_entry):
    if not own_entry:
        pytest.skip("the program starts through the C runtime")
    assert "PT_INTERP" not in headers["segments"], "asks for a dynamic loader"
    assert headers["needed"] == [], "needs shared libraries"
    assert headers["relocations"] == 0, "has relocations, which nothing applies"
    assert headers["initializers"] == 0, "has initializers, which nothing calls"
