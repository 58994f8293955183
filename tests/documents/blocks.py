#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT

"""The shell blocks of a Markdown document, exactly as the document holds them.

    blocks.py list FILE       one line a shell block: its line, kind and first
                              line; fails, naming each, if a block is of no
                              kind below
    blocks.py show FILE KEY   the kind and line of the one block that holds KEY
                              (a plain substring), on one line, then its text
    blocks.py write FILE MARKING FOLDER
                              writes each block marked MARKING (`cpp`, say)
                              into FOLDER as <line>.<MARKING>, named by the
                              line it starts on, and prints their names

Every fenced block (``` or ~~~, at the margin or indented, as in a list
item, whose indentation is then taken off its lines) is of one kind:
  - `transcript`: marked `sh`, `bash`, `shell` or `console`, or not marked,
    and its first line a POSIX shell's command after `$ `; its other lines
    are commands after `$ ` (and their continuations after `> `) or what
    the commands print;
  - `cmd`: not marked, and its first line a command of Windows' cmd after
    `> `; its other lines are commands after `> ` or what they print;
  - `sh`: marked `sh`, `bash` or `shell`, and no transcript: commands;
  - not a shell block: marked as code of another language (`cpp`, `cmake`,
    `c++` for a synopsis of declarations, which no test compiles) or as
    plain `text`.
Any other block (`console` that is no transcript, an unmarked block that
is neither transcript, another marking) cannot be classified: `list` names
it and fails, so that no block goes unseen. `show` finds a block of any kind
but those (a shell block, or another's, as a `text` example that a test
reads), its kind that of a shell block or the block's marking, and fails,
naming the blocks, when none or more than one holds KEY.
"""
import re
import sys

SHELLS = ("sh", "bash", "shell")
NOT_SHELL = ("cpp", "c++", "cmake", "text")  # c++: a synopsis of declarations
FENCE = re.compile(r"^( *)(`{3,}|~{3,})\s*(\S*)")


def fenced_blocks(path):
    """Every fenced block of the document: its line, marking and text."""
    with open(path, encoding="utf-8") as document:
        lines = document.read().split("\n")
    blocks = []
    number = 0
    while number < len(lines):
        opening = FENCE.match(lines[number])
        number += 1
        if not opening:
            continue
        indent, fence, language = opening.groups()
        start = number + 1  # the line number of the block's first line
        closing = re.compile(r"^\s*" + re.escape(fence[0]) + "{" + str(len(fence)) + r",}\s*$")
        text = []
        while number < len(lines) and not closing.match(lines[number]):
            line = lines[number]
            # As Markdown reads it: the opening fence's indentation, or as
            # much of it as the line has, is not the block's.
            text.append(line[min(len(indent), len(line) - len(line.lstrip(" "))):])
            number += 1
        number += 1  # the closing fence
        blocks.append({"line": start, "language": language, "text": "\n".join(text) + "\n"})
    return blocks


def kind_of(block):
    """The block's kind, "" for a block that is no shell block, or None."""
    language, first = block["language"], first_line(block)
    if language in SHELLS + ("console", "") and first.startswith("$ "):
        return "transcript"
    if language == "" and first.startswith("> "):
        return "cmd"
    if language in SHELLS:
        return "sh"
    if language in NOT_SHELL:
        return ""
    return None


def classified_blocks(path):
    """The blocks of the document, each with its kind (a shell block's, or
    the marking of another), and the blocks of no known kind."""
    known, unknown = [], []
    for block in fenced_blocks(path):
        kind = kind_of(block)
        if kind is None:
            unknown.append(block)
        else:
            known.append(dict(block, kind=kind or block["language"], shell=bool(kind)))
    return known, unknown


def first_line(block):
    return block["text"].split("\n", 1)[0]


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "list":
        known, unknown = classified_blocks(arguments[1])
        for block in (block for block in known if block["shell"]):
            print(f"{block['line']}\t{block['kind']}\t{first_line(block)}")
        for block in unknown:
            marking = f"marked `{block['language']}`" if block["language"] else "not marked"
            print(f"{arguments[1]}, line {block['line']}: a block {marking} that is neither a"
                  f" shell block nor code of another language: {first_line(block)}",
                  file=sys.stderr)
        return 1 if unknown else 0
    if len(arguments) == 3 and arguments[0] == "show":
        path, key = arguments[1], arguments[2]
        known, _ = classified_blocks(path)
        holding = [block for block in known if key in block["text"]]
        if len(holding) != 1:
            print(f"{path}: {len(holding)} blocks hold `{key}`, not one; its blocks:",
                  file=sys.stderr)
            for block in known:
                print(f"  line {block['line']}: {first_line(block)}", file=sys.stderr)
            return 1
        print(f"{holding[0]['kind']} {holding[0]['line']}")
        sys.stdout.write(holding[0]["text"])
        return 0
    if len(arguments) == 4 and arguments[0] == "write":
        path, marking, folder = arguments[1:]
        for block in fenced_blocks(path):
            if block["language"] == marking:
                name = f"{folder}/{block['line']}.{marking}"
                with open(name, "w", encoding="utf-8") as file:
                    file.write(block["text"])
                print(name)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
