# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""README.md's figures of what the library costs are bench/results.md's.

Settings: SOURCE, the sources.

bench/results.md holds the benchmark's latest figures, as bench/run.sh
writes them: the scale tables (a unit of N subtypes beside ints, through
the import, and through the barest class template those uses need, with
GCC and with Clang) and the run-time tables (each
check beside the hand-written loop). README.md's "What it costs" and its
section on the import say some of them again, rounded; each must be what
results.md gives, rounded as README writes it, so that a new run of the
benchmark that changes a figure fails here until README says it.
"""

import os
import re

import pytest

from words import words


def read(settings, path):
    with open(os.path.join(settings["SOURCE"], path), encoding="utf-8") as text:
        return text.read()


def tables(results):
    """Each table of results.md, as the line that names its compiler before
    it and its rows (lists of cells)."""
    found = []
    heading = ""
    rows = None
    for line in results.splitlines():
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip("|").split("|")]
            if rows is None:
                rows = []
                found.append((heading, cells, rows))
            elif not set("".join(cells)) <= set("-:"):
                rows.append(cells)
        else:
            rows = None
            if line.strip():
                heading = line
    return found


def compiler(heading):
    return "Clang" if "clang" in heading else "GCC"


@pytest.fixture(scope="module")
def results(settings):
    scale, runtime = {}, {}
    for heading, columns, rows in tables(read(settings, "bench/results.md")):
        if columns[0] == "subtypes":
            scale[compiler(heading)] = {int(row[0]): dict(zip(columns[1:], row[1:])) for row in rows}
        elif columns[:2] == ["check", "form"]:
            runtime[compiler(heading)] = {(row[0], row[1]): float(row[3].rstrip("x")) for row in rows}
    assert set(scale) == {"GCC", "Clang"}, "bench/results.md lacks a scale table of GCC or Clang"
    assert set(runtime) == {"GCC", "Clang"}, "bench/results.md lacks a run-time table of GCC or Clang"
    return scale, runtime


def cell(scale, family, count, column):
    """A scale cell's time, peak memory and text ratios to ints, and its time in seconds."""
    text = next(value for name, value in scale[family][count].items() if name.startswith(column))
    ratios = [float(r) for r in re.findall(r"\(([\d.]+)x\)", text)]
    return {"seconds": float(text.split(" s")[0]), "time": ratios[0], "memory": ratios[1],
            "text": ratios[2]}


@pytest.fixture(scope="module")
def readme(settings):
    return words(settings["SOURCE"], "README.md")


def said(readme, pattern):
    found = re.search(pattern, readme)
    assert found, f"README.md no longer says /{pattern}/: mend this check with it"
    return found.groups()


def test_build_and_size_figures(results, readme):
    scale, _ = results
    gcc_text, clang_text = said(readme, r"100 subtypes is ([\d.]+)x the text of the same program "
                                        r"with ints with GCC, and ([\d.]+)x with Clang")
    gcc_time, clang_time = said(readme, r"takes ([\d.]+)x the time of the same file with ints with "
                                        r"GCC, and ([\d.]+)x with Clang")
    gcc_memory, clang_memory = said(readme, r"At 500 subtypes, GCC takes ([\d.]+)x the memory and "
                                            r"Clang ([\d.]+)x")
    bare_gcc_time, bare_clang_time, bare_gcc_memory = said(
        readme, r"the barest class template .*? takes ([\d.]+)x and ([\d.]+)x the time at 100 "
                r"and, with GCC, ([\d.]+)x the memory at 500")
    wrong = []
    for what, written, family, count, column, key, digits in [
            ("the text at 100", gcc_text, "GCC", 100, "subtypes", "text", 2),
            ("the text at 100", clang_text, "Clang", 100, "subtypes", "text", 2),
            ("the time at 100", gcc_time, "GCC", 100, "subtypes", "time", 1),
            ("the time at 100", clang_time, "Clang", 100, "subtypes", "time", 1),
            ("the memory at 500", gcc_memory, "GCC", 500, "subtypes", "memory", 1),
            ("the memory at 500", clang_memory, "Clang", 500, "subtypes", "memory", 1),
            ("the bare class's time at 100", bare_gcc_time, "GCC", 100, "bare class", "time", 1),
            ("the bare class's time at 100", bare_clang_time, "Clang", 100, "bare class", "time", 1),
            ("the bare class's memory at 500", bare_gcc_memory, "GCC", 500, "bare class", "memory",
             1)]:
        measured = cell(scale, family, count, column)[key]
        if written != f"{measured:.{digits}f}":
            wrong.append(f"{what} with {family}: README says {written}x, results.md {measured}x")
    assert not wrong, "README.md's figures are not bench/results.md's:\n  " + "\n  ".join(wrong)


def test_import_figures(results, readme):
    scale, _ = results
    one, ten, hundred = said(readme, r"it compiles in ([\d.]+)x the header's time with one subtype, "
                                     r"([\d.]+)x with 10, ([\d.]+)x with 100, and the same time with 500")
    wrong = []
    for count, written in [(1, one), (10, ten), (100, hundred), (500, None)]:
        ratio = (cell(scale, "Clang", count, "import")["seconds"] /
                 cell(scale, "Clang", count, "subtypes")["seconds"])
        if written is None:
            if not 0.95 <= ratio <= 1.05:
                wrong.append(f"at 500 README says the same time, results.md gives {ratio:.2f}x")
        elif written != f"{ratio:.1f}":
            wrong.append(f"at {count} README says {written}x, results.md gives {ratio:.2f}x")
    assert not wrong, "README.md's figures of the import are not bench/results.md's:\n  " + \
        "\n  ".join(wrong)


def test_run_time_figures(results, readme):
    _, runtime = results
    low, high = said(readme, r"within the machine's noise: ([\d.]+)x to ([\d.]+)x")
    (slower,) = said(readme, r"a loop of `trychecked` runs (\d+)x its time")
    # The subtype's own forms of the checks README names as the hand-written
    # loop's equals: all but trychecked's, which it names apart.
    named = {"checked", "clamped", "from_chars", "operator>>", "array index", "range()"}
    ratios = [ratio for family in runtime.values() for (check, form), ratio in family.items()
              if check in named and form == "subtype"]
    assert ratios, "bench/results.md's run-time tables have none of the checks README names"
    assert (low, high) == (f"{min(ratios):.2f}", f"{max(ratios):.2f}"), (
        f"README.md says {low}x to {high}x, bench/results.md gives {min(ratios):.2f}x to "
        f"{max(ratios):.2f}x")
    trychecked = runtime["GCC"][("trychecked", "subtype")]
    assert slower == f"{trychecked:.0f}", (
        f"README.md says trychecked runs {slower}x with GCC, bench/results.md {trychecked}x")
