#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real window under Xvfb, driven by real pointer and key events:
# start -> New game -> One suit -> drag a legal move -> Ctrl+Z and Ctrl+Y (undo, redo) -> the
# title names the deal and the variant -> the back key twice (start window, then the end of the program) ->
# game.xml holds the moves, preferences.xml the window -> a new start offers the same game.
# Exits 77 (skipped) where no X server can be started.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: Xvfb or xdotool missing"; exit 77; }
data=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
start_xvfb 91 99 || { echo "skipped: no X server could be started"; exit 77; }
export DISPLAY=$display

SDL_AUDIODRIVER=dummy "$program" --data-dir "$data" --seed 3 --window 1280x720 --software &
game=$!
window=$(timeout 20 xdotool search --sync --name "Spider Patience" | head -n 1)
sleep 1
# Table units to window pixels: the 12.8 x 7.2 table fills the 1280 x 720 window.
px() { python3 -c "print(round(($1 + 6.4) / 12.8 * 1280), round((3.6 - $2) / 7.2 * 720))"; }
click() { read -r x y < <(px "$1" "$2"); xdotool mousemove --window "$window" "$x" "$y" click 1; sleep 0.6; }
click -3.45 0.45   # New game
click 0 1.15       # One suit
sleep 3            # the deal flies
read -r x1 y1 < <(px -1.8 0.55)
read -r x2 y2 < <(px -5.4 0.55)
xdotool mousemove --window "$window" "$x1" "$y1" mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$window" $(( x1 + (x2 - x1) * i / 8 )) $(( y1 + (y2 - y1) * i / 8 ))
  sleep 0.05
done
xdotool mouseup 1
sleep 1.5
xdotool key --window "$window" ctrl+z   # undo: a move more on the counter
sleep 1
xdotool key --window "$window" ctrl+y   # redo: the drag's move again, counted
sleep 1
title=$(xdotool getwindowname "$window")
[ "$title" = "Spider Patience — deal 3, one suit" ] || { echo "the title is \"$title\""; exit 1; }
xdotool key --window "$window" Escape   # back to the start window
sleep 1
xdotool key --window "$window" Escape   # the back key there ends the program
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$game" 2>/dev/null; then echo "the program did not end on the back key"; exit 1; fi
game=""
grep -q '<ChosenGame>1</ChosenGame>' "$data/game.xml" || { echo "no game saved"; exit 1; }
grep -q '<Moves>3</Moves>' "$data/game.xml" || { echo "the drag, undo and redo are not three moves"; exit 1; }
grep -q '<WindowWidth>1280</WindowWidth>' "$data/preferences.xml" || { echo "the window's size was not kept"; exit 1; }

# Started again, the game is offered for continuing with the same table.
state=$(printf 'dump\n' | "$program" --headless --data-dir "$data" --script -)
python3 - "$state" <<'PY'
import json, sys
s = json.loads(sys.argv[1])
assert s["window"] == "StartWindow" and s["chosenGame"] == 1, s["window"]
column = [card["value"] for card in s["columns"][0] if card["up"]]
assert column[-2:] == [7, 6], column
PY
echo "window: ok"
