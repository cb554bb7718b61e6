#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Records a game for the replay test: plays the program headless through its script mode,
choosing each move from the dumped table by a fixed policy, and writes the commands it sent
(a dump after every step) as a script under tests/replay/games/.

    tools/record_replay_game.py PROGRAM NAME SEED PLAN

PLAN is a comma-separated list of steps, each one of:
    new:SUITS          a new game of 1, 2 or 4 suits from the start window
    deal:NUMBER        a new game of that deal number in the variant played last (typed keys)
    drag | tap | dbl   one move: by drag, by tapping card and target, by double-click
    hint | rclick      the Hint key, the right button
    hintmove           the first hint played (the "autoplay 1" command)
    undo | redo | undokey | redokey   by the table's button, by the keys
    stock | stockkey   a deal from the stock: tapped, by Ctrl+D
    restart            F5 and Yes
    play:N             up to N moves by the policy (drag and tap in turn, a deal when none)
    win                moves by the policy until the game is won (at most 600 steps)
    quit               the application quits

The policy is plain and fixed: the longest one-suit run that goes onto a card one higher of
its suit, else onto any card one higher, else into an empty column, never back to a table
already seen; so a recording is the same each time it is made from the same program.
"""

import json
import subprocess
import sys


class Program:
    def __init__(self, program, seed, data):
        self.process = subprocess.Popen(
            [program, "--headless", "--seed", str(seed), "--data-dir", data, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = []
        self.state = None

    def send(self, *commands):
        for c in commands:
            self.lines.append(c)
            self.process.stdin.write(c + "\n")
        self.process.stdin.flush()

    def step(self, *commands):
        """The commands, then settle and dump; returns the dumped state."""
        self.send(*commands, "settle", "dump")
        line = self.process.stdout.readline()
        if not line:
            raise SystemExit("the program ended: " + " / ".join(commands))
        self.state = json.loads(line)
        return self.state

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def fmt(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def run_of(column):
    """Index of the first card of the longest face-up one-suit run at the column's top."""
    i = len(column) - 1
    while i > 0:
        a, b = column[i - 1], column[i]
        if not (a["up"] and a["suit"] == b["suit"] and a["value"] == b["value"] + 1):
            break
        i -= 1
    return i


def key(state):
    return json.dumps([[(c["value"], c["suit"], c["up"]) for c in col] for col in state["columns"]])


def apply(state, src, start, dst):
    cols = [list(c) for c in state["columns"]]
    moved = cols[src][start:]
    del cols[src][start:]
    cols[dst].extend(moved)
    return key({"columns": cols})


def choose(state, seen):
    """(source column, first card index, target column) or None."""
    cols = state["columns"]
    best = None
    for s, col in enumerate(cols):
        if not col or not col[-1]["up"]:
            continue
        first = run_of(col)
        for start in range(first, len(col)):
            card = col[start]
            for t, target in enumerate(cols):
                if t == s:
                    continue
                if target:
                    top = target[-1]
                    if top["value"] != card["value"] + 1:
                        continue
                    rank = 3 if top["suit"] == card["suit"] else 1
                elif start == 0:
                    continue  # a whole column into an empty one changes nothing
                else:
                    rank = 0
                # Uncovering a face-down card or emptying a column is worth more.
                if start > 0 and not col[start - 1]["up"]:
                    rank += 2
                # A run already on its suit one higher stays.
                if start > 0 and col[start - 1]["up"] and col[start - 1]["suit"] == card["suit"] \
                        and col[start - 1]["value"] == card["value"] + 1:
                    continue
                if apply(state, s, start, t) in seen:
                    continue
                score = (rank, len(col) - start, -t)
                if best is None or score > best[0]:
                    best = (score, (s, start, t))
    return best[1] if best else None


def visible_point(col, i):
    card = col[i]
    x, y = card["pos"][0], card["pos"][1]
    if i + 1 < len(col):
        y = (y + 0.7 + col[i + 1]["pos"][1] + 0.7) / 2
    return x, y


def target_point(state, t, empty_y):
    col = state["columns"][t]
    if col:
        return col[-1]["pos"][0], col[-1]["pos"][1]
    return -5.4 + 1.2 * t, empty_y


class Recorder:
    def __init__(self, program):
        self.p = program
        self.seen = set()
        self.turn = 0
        self.empty_y = 1.0

    def move(self, how):
        state = self.p.state
        self.seen.add(key(state))
        choice = choose(state, self.seen)
        if choice is None:
            return False
        s, start, t = choice
        x1, y1 = visible_point(state["columns"][s], start)
        x2, y2 = target_point(state, t, self.empty_y)
        if how == "drag":
            self.p.step(f"drag {fmt(x1)} {fmt(y1)} {fmt(x2)} {fmt(y2)}")
        elif how == "tap":
            self.p.send(f"tap {fmt(x1)} {fmt(y1)}", "settle")
            self.p.step(f"tap {fmt(x2)} {fmt(y2)}")
        else:
            self.p.step(f"dblclick {fmt(x1)} {fmt(y1)}")
        self.seen.add(key(self.p.state))
        return True

    def stock(self, by_key=False):
        if self.p.state["licz"] < 0:
            return False
        if by_key:
            self.p.step("key ctrl+d")
        else:
            self.p.step(f"tap {fmt(3.92 + 0.07 * self.p.state['licz'])} 2.66")
        return True

    def play(self, n):
        for _ in range(n):
            if self.won():
                return
            how = "drag" if self.turn % 2 == 0 else "tap"
            self.turn += 1
            if not self.move(how) and not self.stock(by_key=self.turn % 3 == 0):
                return

    def won(self):
        return self.p.state["chosenGame"] <= 0 or self.p.state["removed"] >= 8 or \
            self.p.state["window"] is not None

    def new_game(self, words):
        self.seen.clear()
        self.p.step(*words)
        for col in self.p.state["columns"]:
            if col:
                self.empty_y = col[0]["pos"][1]
                break


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    program, name, seed, plan = sys.argv[1:]
    import tempfile
    with tempfile.TemporaryDirectory() as data:
        p = Program(program, seed, data)
        r = Recorder(p)
        p.step("frames 2")
        for item in plan.split(","):
            word, _, arg = item.partition(":")
            if word == "new":
                button = {"1": "OneSuitButton", "2": "TwoSuitsButton", "4": "FourSuitsButton"}[arg]
                r.new_game(["click NewGameButton", "frames 2", f"click {button}"])
            elif word == "deal":
                r.new_game(["key f2", "frames 2", "click YesButton", "frames 2"]
                           if p.state["chosenGame"] > 0 and p.state["window"] is None
                           else ["click NewGameButton", "frames 2"])
                r.new_game([f"key {d}" for d in arg] + ["key return"])
            elif word in ("drag", "tap", "dbl"):
                r.move(word)
            elif word == "hint":
                p.step("key h")
            elif word == "rclick":
                p.step("rclick 0 -2.5")
            elif word == "hintmove":
                p.step("autoplay 1")
            elif word == "undo":
                p.step("click UndoButton")
            elif word == "redo":
                p.step("click RedoButton")
            elif word == "undokey":
                p.step("key ctrl+z")
            elif word == "redokey":
                p.step("key ctrl+shift+z")
            elif word == "stock":
                r.stock()
            elif word == "stockkey":
                r.stock(by_key=True)
            elif word == "restart":
                p.step("key f5", "frames 2", "click YesButton")
                r.seen.clear()
            elif word == "play":
                r.play(int(arg))
            elif word == "win":
                r.play(600)
                if not (p.state["removed"] >= 8):
                    print(f"not won: {p.state['removed']} suits removed", file=sys.stderr)
            elif word == "quit":
                p.send("quit")
            else:
                raise SystemExit("unknown step " + word)
        p.close()
    with open(name, "w", encoding="utf-8") as out:
        out.write(f"# seed {seed}; recorded by tools/record_replay_game.py from the plan\n")
        out.write(f"# {plan}\n")
        out.write("\n".join(p.lines) + "\n")
    print(f"{name}: {len(p.lines)} lines; removed {p.state['removed']}, window {p.state['window']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
