#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures how the game layers hold their state and know each other, from the sources.

    tools/game_metrics.py [SRC_DIR]          the figures, one per line
    tools/game_metrics.py --list [SRC_DIR]   also every mutable static, by kind

The figures: the mutable statics of the game layers (static data members that are neither
const nor constexpr, variables at namespace scope, function-local statics), the calls of the
reset list (src/testing/state_reset.cpp), the files that reach Runtime::Get(), the circle of
includes among the game files (tests/architecture_test.py finds it) and the matrix of includes
between the game folders. The parse is a light one (comments and literals stripped, braces
followed); it is meant to measure before and after a change the same way, not to compile C++.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import architecture_test  # noqa: E402  (the circle finder and the include reader)

GAME_FOLDERS = ["ads", "cards", "game", "hints", "history", "layout", "save", "scoring", "testing",
                "ui"]

COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)


def strip(text):
    """The text with comments, string and character literals and preprocessor lines blanked."""
    text = COMMENT_OR_LITERAL.sub(lambda m: " " if m.group(0).startswith("/") else '""', text)
    return "\n".join("" if line.lstrip().startswith("#") else line for line in text.split("\n"))


def without_templates(text):
    """The text with every <...> argument list taken out (nested ones too)."""
    out, depth = [], 0
    for i, ch in enumerate(text):
        if ch == "<" and not (i + 1 < len(text) and text[i + 1] in "<="):
            # An operator such as a < b is rare in declarations; treat < as an opening.
            depth += 1
            continue
        if ch == ">" and depth:
            depth -= 1
            continue
        if not depth:
            out.append(ch)
    return "".join(out)


def scope_kind(head):
    """What a brace opens, from the statement text before it."""
    h = " ".join(head.split())
    if re.match(r"^(inline\s+)?namespace\b", h) or h.startswith('extern ""'):
        return "namespace"
    bare = without_templates(h)
    if re.search(r"\b(class|struct|union)\b", bare) and "(" not in bare.split(":")[0]:
        return "class"
    if re.search(r"\benum\b", bare):
        return "enum"
    if ")" in bare or re.match(r"^(else|do|try)$", bare) or bare.endswith(("else", "try", "do")):
        return "function"
    if bare.endswith("=") or bare == "" or bare.endswith(",") or bare.endswith("("):
        return "init"
    # A variable with a brace initialiser, Type name{...}: part of the statement.
    return "init"


def declaration(statement, in_function=False):
    """(is_variable, is_const) for a statement ending in ';' (or a brace initialiser); inside a
    function a static with parentheses is a variable constructed from them."""
    s = " ".join(statement.split())
    if not s or re.match(r"^(using|typedef|friend|return|template|class|struct|enum|union|"
                         r"public|private|protected|static_assert|goto|break|continue)\b", s):
        return False, False
    head = re.split(r"=|\{", s, maxsplit=1)[0]
    bare = without_templates(head)
    if in_function:
        bare = bare.split("(")[0]
    if "(" in bare:
        # A function (or a call); a variable whose type holds parentheses keeps them inside <>.
        return False, False
    words = re.findall(r"[A-Za-z_]\w*", bare)
    if len(words) < 2:
        return False, False
    const = bool(re.search(r"\b(const|constexpr|constinit)\b", bare.split("*")[0])) or \
        bool(re.search(r"\bconstexpr\b", bare))
    return True, const


def statics(path):
    """The mutable statics of one file: (kind, line, text) for each."""
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    found = []
    stack = []  # scope kinds
    start = 0  # where the current statement began
    i = 0
    depth_init = 0
    while i < len(text):
        ch = text[i]
        if ch == "{":
            head = text[start:i]
            kind = scope_kind(head)
            if kind == "init":
                # Part of the statement: skip to its matching brace.
                depth_init = 1
                j = i + 1
                while j < len(text) and depth_init:
                    depth_init += {"{": 1, "}": -1}.get(text[j], 0)
                    j += 1
                i = j
                continue
            stack.append(kind)
            start = i + 1
        elif ch == "}":
            if stack:
                stack.pop()
            start = i + 1
        elif ch == ";":
            statement = text[start:i]
            start = i + 1
            where = stack[-1] if stack else "namespace"
            s = re.sub(r"^((public|private|protected)\s*:\s*)+", "", " ".join(statement.split()))
            line = text.count("\n", 0, i) + 1
            if where in ("class", "function") and re.match(r"^(inline\s+)?(static|thread_local)\b", s):
                var, const = declaration(re.sub(r"^(inline\s+)?(static|thread_local)\s+(inline\s+)?", "", s),
                                         where == "function")
                if var and not const:
                    found.append(("member" if where == "class" else "local", line, s))
            elif where == "namespace" and not re.match(r"^extern\b", s):
                body = re.sub(r"^(inline\s+|static\s+|thread_local\s+)+", "", s)
                var, const = declaration(body)
                name_part = without_templates(re.split(r"=|\{", body, maxsplit=1)[0])
                if var and not const and "::" not in (name_part.split()[-1] if name_part.split() else ""):
                    found.append(("namespace", line, s))
        i += 1
    return found


def game_files(src):
    for folder in GAME_FOLDERS:
        base = os.path.join(src, folder)
        for directory, _, names in os.walk(base):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(directory, name)


def reset_calls(src):
    path = os.path.join(src, "testing", "state_reset.cpp")
    if not os.path.exists(path):
        return 0, 0
    text = strip(open(path, encoding="utf-8").read())
    calls = re.findall(r"^\s*[\w:]+\([^;]*\);", text, re.M)
    game = [c for c in calls if "platform::" not in c and "data_file::" not in c and "Debug::" not in c]
    return len(calls), len(game)


def runtime_users(src):
    users = []
    for directory, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                full = os.path.join(directory, name)
                rel = os.path.relpath(full, src)
                if rel.startswith("platform"):
                    continue
                if "Runtime::Get()" in open(full, encoding="utf-8", errors="replace").read():
                    users.append(rel)
    return sorted(users)


def include_matrix(src):
    files = architecture_test.read_tree(src)
    folders = sorted(GAME_FOLDERS + ["log"])
    matrix = {a: {b: 0 for b in folders} for a in folders}
    graph = {}
    for path, includes in files.items():
        a = path.split("/")[0]
        if a not in matrix:
            continue
        unit = os.path.splitext(path)[0]
        for quoted, target in includes:
            b = target.split("/")[0]
            if quoted and target in files and b in matrix:
                if a != b:
                    matrix[a][b] += 1
                other = os.path.splitext(target)[0]
                if other != unit:
                    graph.setdefault(unit, set()).add(other)
                    graph.setdefault(other, set())
    return folders, matrix, architecture_test.circles(graph), files


def main():
    args = sys.argv[1:]
    listing = "--list" in args
    args = [a for a in args if a != "--list"]
    src = args[0] if args else os.path.join(HERE, "..", "src")
    by_kind = {"member": [], "namespace": [], "local": []}
    for path in game_files(src):
        for kind, line, text in statics(path):
            by_kind[kind].append((os.path.relpath(path, src), line, text))
    total = sum(len(v) for v in by_kind.values())
    print(f"mutable statics in the game layers: {total} ({len(by_kind['member'])} static members, "
          f"{len(by_kind['namespace'])} at namespace scope, {len(by_kind['local'])} function-local)")
    if listing:
        for kind, items in by_kind.items():
            for rel, line, text in items:
                print(f"  {kind:9} {rel}:{line}: {text[:110]}")
    calls, game = reset_calls(src)
    print(f"reset list: {calls} calls ({game} of the game's classes)")
    users = runtime_users(src)
    print(f"files reaching Runtime::Get() outside platform/: {len(users)}")
    if listing:
        for u in users:
            print(f"  {u}")
    folders, matrix, found, files = include_matrix(src)
    for members in found:
        units = set(members)
        member_files = [f for f in files if os.path.splitext(f)[0] in units]
        lines = sum(open(os.path.join(src, f), encoding="utf-8", errors="replace").read().count("\n")
                    for f in member_files)
        print(f"circle of includes: {len(units)} units, {len(member_files)} files, {lines} lines: "
              f"{', '.join(members)}")
    if not found:
        print("circle of includes: none")
    print("includes between game folders (row includes column):")
    print("  " + " ".join(f"{f[:7]:>7}" for f in ["", *folders]))
    for a in folders:
        print("  " + f"{a[:7]:>7} " + " ".join(f"{matrix[a][b] or '.':>7}" for b in folders))
    return 0


if __name__ == "__main__":
    sys.exit(main())
