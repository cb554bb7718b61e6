#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The status and the demo through the headless script mode of the real program: a deal by
# number, its status once the solver has answered, the switch that hides it, the demo from the
# pause window stopped by a key and started again by D, and its win that counts for nothing.
set -euo pipefail
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The seed keeps the run from searching winnable deals in the background; --deal names the deal.
out=$("$program" --headless --seed 1 --deal 123456 --data-dir "$data" --script - <<'SCRIPT'
dump
click NewGameButton
click OneSuitButton
settle
think 60
dump
click PauseButton
settle
action Menu
click SettingsButton
action ToggleShowWinStatus
action MenuInSettings
dump
click SettingsButton
action ToggleShowWinStatus
action MenuInSettings
click Continue
settle
dump
click PauseButton
settle
action ShowSolution
dump
seconds 3
key 5
settle
dump
click UndoButton
settle
think 60
key d
seconds 900
dump
quit
SCRIPT
)
python3 - "$out" <<'PY'
import json, sys
s = [json.loads(line) for line in sys.argv[1].splitlines()]
assert len(s) == 7, len(s)
start, dealt, hidden, shown, demo, stopped, won = s
assert start["deal"] is None and start["status"] is None and start["demo"] is False, start
assert dealt["deal"] == 123456 and dealt["chosenGame"] == 1, dealt["deal"]
assert dealt["status"] == "Can be won", dealt["status"]
assert hidden["status"] is None and hidden["deal"] == 123456, hidden["status"]
assert shown["status"] == "Can be won" and shown["window"] is None, (shown["status"], shown["window"])
assert demo["demo"] is True and demo["window"] is None and demo["timeScale"] == 1, demo
assert stopped["demo"] is False and stopped["moves"] > 2, (stopped["demo"], stopped["moves"])
assert won["window"] == "WinGame" and won["removed"] == 8 and won["demo"] is False, (won["window"], won["removed"])
assert won["status"] is None and won["deal"] is None
PY
grep -q '<ShowWinStatus>True</ShowWinStatus>' "$data/preferences.xml" || { echo "the switch was not saved"; exit 1; }
python3 - "$data/statistics.xml" <<'PY'
import re, sys
one = re.search(r"<OneSuit>(.*)</OneSuit>", open(sys.argv[1], encoding="utf-8-sig").read()).group(1)
value = lambda name: int(re.search(f"<{name}>(-?\\d+)</{name}>", one).group(1))
assert value("GamesPlayed") == 1 and value("GamesWon") == 0, one
assert value("HighScore") == 0 and value("FewestMoves") == 0, one  # the win added nothing
PY

echo "solver script mode: ok"
