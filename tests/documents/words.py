# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""A document of the sources as its reader sees its words, for the checks
that hold what the documents say to the sources."""

import os
import re


def words(source, path):
    """The document at path under source as one line of words: the man
    page's italic lines (.I) as their words, Markdown's bold marks (**)
    left out, and any run of white space as one space."""
    with open(os.path.join(source, path), encoding="utf-8") as document:
        text = document.read()
    text = re.sub(r"^\.I (.*)$", r"\1", text, flags=re.M).replace("**", "")
    return re.sub(r"\s+", " ", text)
