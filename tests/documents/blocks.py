#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT

"""The shell blocks of a Markdown document, exactly as the document holds them.

    blocks.py list FILE       one line a shell block: its line, kind and first line
    blocks.py show FILE KEY   the kind and line of the one shell block that holds
                              KEY (a plain substring), on one line, then its text

A shell block is a fenced block (```) marked `sh`, of kind `sh`, or a
transcript, marked `sh` or not, whose first line is a command: `$ ` before
a POSIX shell's command (kind `transcript`), or, unmarked, `> ` before one
of Windows' cmd (kind `cmd`); its other lines are what the commands print. Other blocks
(code of other languages, an unmarked block of prose) are not shell blocks.
`show` fails, naming the shell blocks, when none or more than one holds KEY.
"""
import sys


def shell_blocks(path):
    blocks = []
    with open(path, encoding="utf-8") as document:
        lines = document.read().split("\n")
    number = 0
    while number < len(lines):
        line = lines[number]
        number += 1
        if not line.startswith("```"):
            continue
        language = line[3:].strip()
        start = number + 1  # the line number of the block's first line
        text = []
        while number < len(lines) and lines[number] != "```":
            text.append(lines[number])
            number += 1
        number += 1  # the closing fence
        first = text[0] if text else ""
        if language in ("sh", "") and first.startswith("$ "):
            kind = "transcript"
        elif language == "sh":
            kind = "sh"
        elif language == "" and first.startswith("> "):
            kind = "cmd"
        else:
            continue
        blocks.append({"line": start, "kind": kind, "text": "\n".join(text) + "\n"})
    return blocks


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "list":
        for block in shell_blocks(arguments[1]):
            print(f"{block['line']}\t{block['kind']}\t{block['text'].splitlines()[0]}")
        return 0
    if len(arguments) == 3 and arguments[0] == "show":
        path, key = arguments[1], arguments[2]
        blocks = shell_blocks(path)
        holding = [block for block in blocks if key in block["text"]]
        if len(holding) != 1:
            print(f"{path}: {len(holding)} shell blocks hold `{key}`, not one; its shell blocks:",
                  file=sys.stderr)
            for block in blocks:
                print(f"  line {block['line']}: {block['text'].splitlines()[0]}", file=sys.stderr)
            return 1
        print(f"{holding[0]['kind']} {holding[0]['line']}")
        sys.stdout.write(holding[0]["text"])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
