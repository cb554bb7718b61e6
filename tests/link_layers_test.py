#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keeps the calls between the game's library targets one way, from their symbols.

    link_layers_test.py LIB...   the static libraries, bottom first; prints one line per call
                                 of a library above the caller's, exit 1
    link_layers_test.py --self-test

A static link does not catch such a call by itself: it resolves against an object another part
of the program already pulled in. So each library's undefined symbols are looked up among the
strong definitions of the libraries above it; one defined there, and nowhere at or below the
caller, is a call that goes up.
"""

import os
import subprocess
import sys

STRONG = set("TDBR")


def symbols(library):
    """The (object, strong definitions, all definitions, undefined) of each member of a library."""
    out = subprocess.run(["nm", "-A", library], capture_output=True, text=True, check=True).stdout
    members = {}
    for line in out.splitlines():
        where, _, rest = line.rpartition(": ")
        fields = rest.split()
        if len(fields) < 2:
            continue
        kind, name = fields[-2], fields[-1]
        member = members.setdefault(where.rsplit(":", 1)[-1], (set(), set(), set()))
        if kind == "U":
            member[2].add(name)
        else:
            member[1].add(name)
            if kind in STRONG:
                member[0].add(name)
    return members


def upward_calls(libraries):
    """libraries: (name, {object: (strong, defined, undefined)}) bottom first. The calls that go
    up, as (caller library, object, callee library, symbol)."""
    found = []
    for low, (name, members) in enumerate(libraries):
        seen = set()
        for _, members_below in libraries[: low + 1]:
            for _, defined, _ in members_below.values():
                seen |= defined
        above = {}
        for upper, upper_members in libraries[low + 1:]:
            for strong, _, _ in upper_members.values():
                for symbol in strong:
                    above.setdefault(symbol, upper)
        for member, (_, _, undefined) in sorted(members.items()):
            for symbol in sorted(undefined - seen):
                if symbol in above:
                    found.append((name, member, above[symbol], symbol))
    return found


def demangle(symbol):
    done = subprocess.run(["c++filt", symbol], capture_output=True, text=True)
    return done.stdout.strip() or symbol


def self_test():
    low = ("low", {"a.o": ({"f"}, {"f", "inline"}, {"g", "h", "inline", "printf"})})
    high = ("high", {"b.o": ({"g", "inline"}, {"g", "inline"}, {"f"})})
    top = ("top", {"c.o": ({"h"}, {"h"}, {"g"})})
    failures = 0
    cases = [
        ("calls down and out of the game only",
         [("low", {"a.o": ({"f"}, {"f"}, {"printf"})}), high], []),
        ("a call one library up", [low, high], [("low", "a.o", "high", "g")]),
        ("calls two libraries up", [low, high, top],
         [("low", "a.o", "high", "g"), ("low", "a.o", "top", "h")]),
    ]
    for name, libraries, expected in cases:
        got = upward_calls(libraries)
        if got != expected:
            print(f"self-test {name}: expected {expected}, got {got}")
            failures += 1
    return failures


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    if len(sys.argv) < 3:
        print("usage: link_layers_test.py LIB... | --self-test", file=sys.stderr)
        return 2
    libraries = [(os.path.basename(path), symbols(path)) for path in sys.argv[1:]]
    calls = upward_calls(libraries)
    for caller, member, callee, symbol in calls:
        print(f"architecture: {caller} ({member}) calls {demangle(symbol)}, defined in {callee} above it")
    return 1 if calls else 0


if __name__ == "__main__":
    sys.exit(main())
