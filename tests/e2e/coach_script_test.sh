#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The coach through the headless script mode of the real program: the dump's coach fields, the
# deal of the day from the start window, the grade choice of the variant choice, the unseen
# cards (U), the best move (B), and the way back after a self-played game ends lost.
set -euo pipefail
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

out=$("$program" --headless --data-dir "$data" --script - <<'SCRIPT'
dump
action DailyDeal 2
settle
think 60
dump
key u
key b
frames 2
dump
click PauseButton
settle
action Menu
click NewGameButton
action SureForNewGame
action ChooseGrade 3
click OneSuitButton
settle
dump
autoplay 400
think 60
frames 3
dump
SCRIPT
)
python3 - "$out" <<'PY'
import json, sys
s = [json.loads(line) for line in sys.argv[1].splitlines()]
assert len(s) == 5, len(s)
start, daily, coached, hard, ended = s
for key in ("lostAt", "bestMove", "grade", "daily", "unseen", "wayBack", "wayBackOffered", "notice"):
    assert key in start, key
assert start["daily"] is None and start["grade"] is None and start["lostAt"] is None, start
today = start["dailyToday"]["2"]["deal"]
assert daily["deal"] == today and daily["chosenGame"] == 2, (daily["deal"], today)
assert daily["daily"] is not None and daily["grade"] == "Medium", (daily["daily"], daily["grade"])
assert daily["status"] == "Can be won" and daily["bestMove"] is not None, daily["status"]
assert daily["unseen"] == 94 and daily["unseenPanel"] is False, daily["unseen"]
assert coached["unseenPanel"] is True, coached
assert coached["hints"] >= 1
assert hard["grade"] == "Hard" and hard["gradeChoice"] == "Hard" and hard["daily"] is None, hard
# The policy seldom wins a hard one-suit deal; when it ended lost, the way back is offered.
if ended["status"] == "Cannot be won":
    assert ended["wayBackOffered"] is True, ended
    assert ended["wayBack"] in ("searching", "found", "none"), ended["wayBack"]
PY
grep -q '<DailyGameSuits>2</DailyGameSuits>' "$data/preferences.xml" || { echo "the deal of the day was not kept"; exit 1; }
echo "coach script mode: ok"
