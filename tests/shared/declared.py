# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""The public names of the library's headers, as Clang's own parser reads
them (its AST, as JSON), so that a new class, function, concept or member is
found wherever and however it is declared: for the checks that hold the
module's export and the reference to them.
"""

import json
import os
import subprocess


def namespace_nodes(clang, include, source):
    """Each node of namespace subtypes that Clang dumps for source."""
    dumped = subprocess.run(
        [clang, "-std=c++20", "-fsyntax-only", f"-I{include}", "-x", "c++", "-",
         "-Xclang", "-ast-dump=json", "-Xclang", "-ast-dump-filter", "-Xclang", "subtypes"],
        input=source, capture_output=True, text=True, check=False)
    assert dumped.returncode == 0, f"{clang} cannot read {source!r}:\n{dumped.stderr}"
    decoder = json.JSONDecoder()
    text, at = dumped.stdout, 0
    while True:
        at = len(text) - len(text[at:].lstrip())
        if at >= len(text):
            break
        if text[at] != "{":
            # A line of Clang's own between the nodes ("Dumping subtypes:").
            at = text.find("\n", at) + 1 or len(text)
            continue
        node, at = decoder.raw_decode(text, at)
        if node.get("kind") == "NamespaceDecl" and node.get("name") == "subtypes":
            yield node


def public_names(clang, include, header):
    """The names that header declares in namespace subtypes, outside
    subtypes::detail, as Clang reads it."""
    source = f"#include <subtypes/{os.path.basename(header)}>\n"
    names = set()
    for node in namespace_nodes(clang, include, source):
        for inner in node.get("inner", []):
            # Members defined outside their class (subtype<...>::range) name
            # the class they belong to as their parent, not the namespace.
            if inner.get("isImplicit") or "parentDeclContextId" in inner:
                continue
            if inner.get("kind") == "NamespaceDecl" or not inner.get("name"):
                continue
            # A deduction guide has no name to export: it comes with its
            # class template, wherever that is reachable.
            if inner["name"].startswith("<deduction guide for "):
                continue
            names.add(inner["name"])
    return names


# What a class's members are, for the reference: the declarations that a
# program names, not its constructors, conversions, friends or assertions.
NOT_NAMED = {"CXXConstructorDecl", "CXXConversionDecl", "CXXDestructorDecl", "FriendDecl",
             "StaticAssertDecl", "AccessSpecDecl"}


def public_members(clang, include, headers):
    """Each class template of namespace subtypes (the library's own and, by
    the name their members are reached through, those of subtypes::detail
    that a public member gives) and the names of its public members."""
    source = "".join(f"#include <subtypes/{os.path.basename(header)}>\n" for header in headers)
    classes = {}
    for node in namespace_nodes(clang, include, source):
        for inner in node.get("inner", []):
            if inner.get("kind") != "ClassTemplateDecl":
                continue
            for record in inner.get("inner", []):
                if record.get("kind") != "CXXRecordDecl" or not record.get("completeDefinition"):
                    continue
                access = "private" if record.get("tagUsed") == "class" else "public"
                names = classes.setdefault(inner["name"], set())
                for member in record.get("inner", []):
                    if member.get("kind") == "AccessSpecDecl":
                        access = member["access"]
                    if member.get("isImplicit") or access != "public":
                        continue
                    kinds = {member.get("kind")} | {part.get("kind") for part in member.get("inner", [])
                                                   if member.get("kind") == "FunctionTemplateDecl"}
                    if kinds & NOT_NAMED or member.get("kind") == "CXXRecordDecl":
                        continue
                    if member.get("name"):
                        names.add(member["name"])
    return classes
