#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keeps the layers of src/ one way, from its include lines.

    architecture_test.py SRC_DIR     checks the tree; prints one line per broken rule, exit 1
    architecture_test.py --self-test checks the checker on small made-up trees

The rules:
  - platform/ (with platform/headless), solver/, looks/ and sounds/ include nothing above them:
    each only itself (platform/headless also platform/);
  - the front ends (platform/sdl, platform/web) include no game folder;
  - a game folder includes no front end, looks/, sounds/ or app/, and no SDL, cairo or pango
    header; neither does platform/, and app/ no SDL header;
  - no game files include each other in a circle (a file is its header and source together):
    a part low in the game tells a change through the game's change list, or the game's
    commands call down into it, instead of it including what lies above it;
  - the game folders' library targets (cmake/game_layers.cmake, beside src/) link one way, name
    each unit once and only units that exist, and a game file includes only the files of its
    own target and of the targets it links, directly or through others: the same arrows the
    targets' include roots and link lines hold in the build.
"""

import os
import re
import sys
import tempfile

GAME = {"ads", "cards", "game", "hints", "history", "layout", "log", "save", "scoring",
        "testing", "ui"}
FRONT_ENDS = {"platform/sdl", "platform/web"}

# What each bottom layer may include besides itself.
BOTTOM = {
    "platform": set(),
    "platform/headless": {"platform"},
    "solver": set(),
    "looks": set(),
    "sounds": set(),
}

SYSTEM_HEADERS = {
    "SDL": re.compile(r"^SDL"),
    "cairo": re.compile(r"^cairo"),
    "pango": re.compile(r"^pango"),
}
NO_SYSTEM = {"game": ("SDL", "cairo", "pango"), "platform": ("SDL", "cairo", "pango"),
             "platform/headless": ("SDL", "cairo", "pango"), "app": ("SDL",)}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer(path):
    """The layer of a file or include path under src/: its folder, platform's subfolders apart."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if parts[0] in GAME:
        return "game"
    return parts[0]


def folder(path):
    parts = path.split("/")
    return "platform/" + parts[1] if parts[0] == "platform" and len(parts) > 2 else parts[0]


def read_tree(src):
    """Maps each source file (relative to src) to its includes: (quoted, path) pairs, quoted
    ones resolved against the file's own folder first, then src/."""
    files = {}
    for directory, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(directory, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            includes = []
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quoted, target = m.group(1) == '"', m.group(2)
                    if quoted:
                        beside = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                        if os.path.exists(os.path.join(src, beside)) and not beside.startswith(".."):
                            target = beside.replace(os.sep, "/")
                    includes.append((quoted, target))
            files[rel] = includes
    return files


def circles(graph):
    """The strongly connected sets of more than one node (Tarjan, iterative)."""
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    found.append(sorted(members))
    return found


LAYER_SET = re.compile(r"set\((\w+?)_(LINKS|UNITS)\b([^)]*)\)")
LAYER_LIST = re.compile(r"set\(SPIDER_GAME_LAYERS\b([^)]*)\)")


def read_layers(text):
    """The targets of a game_layers.cmake text, bottom first: (name, links, units) each."""
    text = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
    names = LAYER_LIST.search(text)
    if not names:
        return []
    values = {(m.group(1), m.group(2)): m.group(3).split() for m in LAYER_SET.finditer(text)}
    return [(name, values.get((name, "LINKS"), []), values.get((name, "UNITS"), []))
            for name in names.group(1).split()]


def check_targets(files, layers):
    """The broken rules of the game's library targets."""
    problems = []
    units = {os.path.splitext(path)[0] for path in files if layer(path) == "game"}
    owner, rest = {}, None
    for name, _, named in layers:
        for unit in named:
            if unit == "*":
                rest = name
            elif unit not in units:
                problems.append(f"target {name} names {unit}, which has no file")
            elif unit in owner:
                problems.append(f"{unit} is in two targets: {owner[unit]} and {name}")
            else:
                owner[unit] = name
    links = {name: set(linked) for name, linked, _ in layers}
    for name, linked in links.items():
        for other in sorted(linked - set(links)):
            problems.append(f"target {name} links {other}, which is no game target")
    for members in circles(links):
        problems.append(f"game targets link each other in a circle: {', '.join(members)}")

    def below(name, seen=None):
        seen = set() if seen is None else seen
        for other in links.get(name, ()):
            if other not in seen:
                seen.add(other)
                below(other, seen)
        return seen

    reach = {name: below(name) | {name} for name in links}
    for path, includes in sorted(files.items()):
        mine = owner.get(os.path.splitext(path)[0], rest)
        if layer(path) != "game" or mine is None:
            continue
        for quoted, target in includes:
            if not quoted or target not in files or layer(target) != "game":
                continue
            theirs = owner.get(os.path.splitext(target)[0], rest)
            if theirs is not None and theirs not in reach[mine]:
                problems.append(f"{path} includes {target}: target {mine} does not link {theirs}")
    return problems


def check(src, layers_text=None):
    """The broken rules, one line each. The game's targets come from layers_text, or else from
    cmake/game_layers.cmake beside src/ when there is one."""
    files = read_tree(src)
    if layers_text is None:
        beside = os.path.join(src, os.pardir, "cmake", "game_layers.cmake")
        if os.path.exists(beside):
            with open(beside, encoding="utf-8") as f:
                layers_text = f.read()
    problems = check_targets(files, read_layers(layers_text)) if layers_text else []
    graph = {}
    for path, includes in sorted(files.items()):
        mine = layer(path)
        unit = os.path.splitext(path)[0]
        for quoted, target in includes:
            if not quoted:
                for kind in NO_SYSTEM.get(mine, ()):
                    if SYSTEM_HEADERS[kind].match(target):
                        problems.append(f"{path} includes <{target}>: {mine}/ uses no {kind}")
                continue
            if target not in files:
                continue  # a header from elsewhere (generated, system under quotes)
            theirs = layer(target)
            if mine in BOTTOM and folder(target) != folder(path) and theirs not in BOTTOM[mine]:
                problems.append(f"{path} includes {target}: {mine}/ is a bottom layer and may "
                                f"include only {' and '.join(sorted({mine} | BOTTOM[mine]))}/")
            elif mine in FRONT_ENDS and theirs == "game":
                problems.append(f"{path} includes {target}: a front end includes no game code")
            elif mine == "game" and (theirs in FRONT_ENDS or theirs in ("looks", "sounds", "app")):
                problems.append(f"{path} includes {target}: game code includes no {theirs}/")
            if mine == "game" and theirs == "game":
                other = os.path.splitext(target)[0]
                if other != unit:
                    graph.setdefault(unit, set()).add(other)
                    graph.setdefault(other, set())
    for members in circles(graph):
        problems.append(f"game files include each other in a circle: {', '.join(members)}")
    return problems


def self_test():
    """Each case: files of a made-up tree and a piece of the one line expected (None: clean)."""
    cases = [
        ("clean", {"platform/a.h": "", "game/general.h": '#include "platform/a.h"'}, None),
        ("platform includes the game",
         {"platform/a.cpp": '#include "game/general.h"', "game/general.h": ""},
         "platform/a.cpp includes game/general.h: platform/ is a bottom layer"),
        ("headless may include platform",
         {"platform/headless/b.cpp": '#include "platform/a.h"', "platform/a.h": ""}, None),
        ("platform includes a front end",
         {"platform/a.cpp": '#include "platform/sdl/r.h"', "platform/sdl/r.h": ""},
         "platform/a.cpp includes platform/sdl/r.h"),
        ("platform includes a front end beside it",
         {"platform/a.cpp": '#include "sdl/r.h"', "platform/sdl/r.h": ""},
         "platform/a.cpp includes platform/sdl/r.h"),
        ("solver includes the game",
         {"solver/p.cpp": '#include "cards/playing_card.h"', "cards/playing_card.h": ""},
         "solver/p.cpp includes cards/playing_card.h"),
        ("solver includes the platform",
         {"solver/p.cpp": '#include "platform/a.h"', "platform/a.h": ""},
         "solver/p.cpp includes platform/a.h"),
        ("looks include the platform",
         {"looks/l.cpp": '#include "platform/a.h"', "platform/a.h": ""},
         "looks/l.cpp includes platform/a.h"),
        ("the game includes the looks",
         {"ui/s.cpp": '#include "looks/looks.h"', "looks/looks.h": ""},
         "ui/s.cpp includes looks/looks.h: game code includes no looks/"),
        ("the game includes the front end",
         {"game/g.cpp": '#include "platform/sdl/r.h"', "platform/sdl/r.h": ""},
         "game code includes no platform/sdl/"),
        ("the game includes app",
         {"save/f.cpp": '#include "app/script_player.h"', "app/script_player.h": ""},
         "game code includes no app/"),
        ("the game includes SDL", {"game/g.cpp": "#include <SDL.h>"},
         "game/g.cpp includes <SDL.h>: game/ uses no SDL"),
        ("app includes SDL", {"app/main.cpp": "#include <SDL_messagebox.h>"},
         "app/main.cpp includes <SDL_messagebox.h>: app/ uses no SDL"),
        ("a front end includes the game",
         {"platform/sdl/r.cpp": '#include "game/general.h"', "game/general.h": ""},
         "a front end includes no game code"),
        ("two game files include each other",
         {"history/history.h": '#include "hints/hint.h"',
          "hints/hint.cpp": '#include "history/history.h"', "hints/hint.h": ""},
         "game files include each other in a circle: hints/hint, history/history"),
        ("a circle through three folders",
         {"cards/c.cpp": '#include "hints/h.h"', "cards/c.h": "",
          "hints/h.cpp": '#include "ui/u.h"', "hints/h.h": "",
          "ui/u.cpp": '#include "cards/c.h"', "ui/u.h": ""},
         "game files include each other in a circle: cards/c, hints/h, ui/u"),
        ("a source including its own header and a header below it",
         {"game/g.cpp": '#include "game/g.h"\n#include "cards/c.h"', "game/g.h": "",
          "cards/c.h": ""}, None),
    ]
    layers = ("set(SPIDER_GAME_LAYERS low high)\nset(low_LINKS)\nset(low_UNITS *)\n"
              "set(high_LINKS low) # the arrow\nset(high_UNITS game/w)\n")
    cases += [
        ("a target includes the one it links",
         {"game/w.cpp": '#include "cards/c.h"', "game/w.h": "", "cards/c.h": ""}, None, layers),
        ("a target includes one above it",
         {"cards/c.cpp": '#include "game/w.h"', "cards/c.h": "", "game/w.h": ""},
         "cards/c.cpp includes game/w.h: target low does not link high", layers),
        ("a target names a unit with no file", {"cards/c.h": ""},
         "target high names game/w, which has no file", layers),
        ("a unit in two targets", {"game/w.h": ""}, "game/w is in two targets: low and high",
         layers.replace("set(low_UNITS *)", "set(low_UNITS game/w)")),
        ("targets that link each other", {"game/w.h": ""},
         "game targets link each other in a circle: high, low",
         layers.replace("set(low_LINKS)", "set(low_LINKS high)")),
    ]
    failures = 0
    for case in cases:
        name, tree, expected = case[:3]
        layers_text = case[3] if len(case) > 3 else ""
        with tempfile.TemporaryDirectory() as src:
            for path, text in tree.items():
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                    f.write(text + "\n")
            problems = check(src, layers_text)
        if expected is None and problems:
            print(f"self-test {name}: expected none, got: {problems}")
            failures += 1
        elif expected is not None and (len(problems) != 1 or expected not in problems[0]):
            print(f"self-test {name}: expected one line with '{expected}', got: {problems}")
            failures += 1
    return failures


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    if len(sys.argv) != 2:
        print("usage: architecture_test.py SRC_DIR | --self-test", file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for line in problems:
        print("architecture: " + line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
