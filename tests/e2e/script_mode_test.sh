#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless script mode of the real program: a script that plays moves, dumps and quits
# (the game is saved); a bad line stops with exit code 2 and names the line.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

out=$("$program" --headless --seed 3 --data-dir "$data" --script "$here/three_moves.script")
python3 - "$out" <<'PY'
import json, sys
state = json.loads(sys.argv[1])
assert state["chosenGame"] == 1, state["chosenGame"]
assert state["moves"] == 3 and state["points"] == 997, (state["moves"], state["points"])
values = lambda c: [card["value"] for card in state["columns"][c] if card["up"]]
assert values(0)[-2:] == [7, 6], values(0)
assert values(4)[-2:] == [6, 5], values(4)
assert values(7)[-2:] == [2, 1], values(7)
assert state["window"] is None and state["timeScale"] == 1 and state["banner"] is True
PY
grep -q '<Moves>3</Moves>' "$data/game.xml" || { echo "quit did not save the game"; exit 1; }

# Starting again offers the game: the start window, and the same table.
again=$(printf 'dump\n' | "$program" --headless --data-dir "$data" --script -)
python3 - "$out" "$again" <<'PY'
import json, sys
before, after = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert after["window"] == "StartWindow" and after["chosenGame"] == 1
ids = lambda s: [[card["id"] for card in column] for column in s["columns"]]
assert ids(before) == ids(after), "the reloaded table differs"
PY

# The desk commands: keys by name with modifiers, the right button, the double-click; the
# dump counts the redo steps and names the keyboard focus.
desk=$(printf '%s\n' 'click NewGameButton' 'click OneSuitButton' 'settle' 'drag -1.8 0.55 -5.4 0.55' 'settle' \
  'key ctrl+z' 'settle' 'dump' 'key ctrl+shift+z' 'settle' 'key 3' 'key left' 'key up' 'dump' 'key tab' 'dump' \
  'rclick 0 -2.5' 'dump' 'dblclick 1.8 0.625' 'settle' 'dump' 'key f1' 'frames 2' 'dump' 'key return' 'frames 2' 'dump' \
  | "$program" --headless --seed 3 --data-dir "$data/desk" --script -)
python3 - "$desk" <<'PY'
import json, sys
undone, redone, stock, hinted, doubled, help, back = [json.loads(line) for line in sys.argv[1].splitlines()]
assert undone["moves"] == 2 and undone["redo"] == 1 and undone["focus"] is None, undone
assert redone["moves"] == 3 and redone["redo"] == 0 and redone["focus"] == 1, redone
assert stock["focus"] == "stock", stock["focus"]
assert hinted["focus"] is None and hinted["chosen"] is None, hinted
assert doubled["moves"] == 4, doubled["moves"]  # the Ace went onto the 2
assert help["window"] == "Help" and back["window"] is None and back["timeScale"] == 1, (help["window"], back)
PY
set +e
printf 'key ctrl+alt+z\n' | "$program" --headless --data-dir "$data" --script - 2>/dev/null
code=$?
set -e
[ "$code" -eq 2 ] || { echo "an unknown key gave exit code $code"; exit 1; }

# A bad line names itself and stops with code 2.
set +e
err=$(printf 'frames 2\nsettle\nfly to the moon\ndump\n' | "$program" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -eq 2 ] || { echo "bad line gave exit code $code"; exit 1; }
[[ "$err" == *"script line 3"* ]] || { echo "the error does not name the line: $err"; exit 1; }

# Unknown options and bad values: one line, exit code 2. (--deal takes a number from 0 to
# 4294967295.)
for args in "--frobnicate" "--window 12x" "--seed -4" "--data-dir" \
            "--deal" "--deal x1" "--deal 4294967296" "--deal -3"; do
  set +e
  # shellcheck disable=SC2086
  msg=$("$program" $args 2>&1)
  code=$?
  set -e
  [ "$code" -eq 2 ] || { echo "\"$args\" gave exit code $code"; exit 1; }
  [ "$(printf '%s\n' "$msg" | wc -l)" -eq 1 ] || { echo "\"$args\" printed more than one line"; exit 1; }
done

# Numbers beyond any int are refused, not converted.
for line in "frames 1e30" "action Menu 1e30" "wait -1e30"; do
  set +e
  err=$(printf '%s\n' "$line" | "$program" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
  code=$?
  set -e
  [ "$code" -eq 2 ] || { echo "\"$line\" gave exit code $code"; exit 1; }
done

# One program per data folder: a second one on the same folder says so in one line and exits
# with 1, touching no file; one with a folder of its own runs.
"$program" --headless --data-dir "$data" &
first=$!
# Wait until it holds the lock and has opened the game history (the data folder already has
# its files: it writes nothing more until it quits). The lock is taken before the history is
# opened; watching its open files leaves the lock alone, where trying the lock could take it
# for a moment just as the program starts and make it refuse.
for _ in $(seq 200); do
  ls -l "/proc/$first/fd" 2>/dev/null | grep -q 'history.sqlite-wal' && break
  sleep 0.05
done
files_before=$(cd "$data" && ls -lA --time-style=full-iso | md5sum)
set +e
msg=$(printf 'dump\n' | "$program" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
code=$?
set -e
files_after=$(cd "$data" && ls -lA --time-style=full-iso | md5sum)
kill -TERM $first
wait $first || true
[ "$code" -eq 1 ] || { echo "a second program on the folder gave exit code $code"; exit 1; }
[[ "$msg" == *"another Spider Patience is using the data folder"* ]] || { echo "unclear refusal: $msg"; exit 1; }
[ "$(printf '%s\n' "$msg" | wc -l)" -eq 1 ] || { echo "the refusal is more than one line"; exit 1; }
[ "$files_before" = "$files_after" ] || { echo "the refused program touched the files"; exit 1; }
other=$(mktemp -d)
printf 'dump\n' | "$program" --headless --data-dir "$other" --script - >/dev/null
rm -rf "$other"
# A data folder that is a file is refused with a clear line.
set +e
msg=$(printf 'dump\n' | "$program" --headless --data-dir "$data/game.xml" --script - 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -eq 1 ] && [[ "$msg" == *"is not a folder"* ]] || { echo "a file as data folder: $code $msg"; exit 1; }

# The game history: a game left is one record ("history" in the dump); the History button
# opens the window, Export writes the CSV, Watch plays the game again and a key ends it.
hist=$(printf '%s\n' 'action NewGame' 'action ChoseColors 2' 'settle' 'autoplay 12' 'action Pause' 'settle' \
  'action GiveUpWindowFromPause' 'settle' 'click YesButton' 'settle' 'dump' 'action History' 'settle' 'dump' \
  'action HistoryExport' 'frames 5' 'action HistoryWatch' 'seconds 6' 'dump' 'key h' 'settle' 'dump' \
  | "$program" --headless --seed 5 --data-dir "$data/history" --script -)
python3 - "$hist" "$data/history/history.csv" <<'PY'
import csv, json, sys
left, opened, watching, back = [json.loads(line) for line in sys.argv[1].splitlines()]
assert left["history"] == 1 and left["window"] == "StartWindow", left["history"]
assert opened["window"] == "History", opened["window"]
assert watching["window"] is None and watching["chosenGame"] == -1 and watching["moves"] > 0, watching
assert back["window"] == "History" and back["history"] == 1, back
with open(sys.argv[2], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.DictReader(f))
assert len(rows) == 1 and rows[0]["result"] == "given up" and rows[0]["variant"] == "2", rows
PY

# Killed while it plays and stores games: the history opens again whole, nothing set aside. The
# script comes through a pipe kept open, so the program waits for more instead of ending.
mkdir -p "$data/killed"
mkfifo "$data/killed.fifo"
"$program" --headless --data-dir "$data/killed" --script - <"$data/killed.fifo" >/dev/null &
victim=$!
exec 3>"$data/killed.fifo"
printf '%s\n' 'action NewGame' 'action ChoseColors 1' 'settle' 'autoplay 3' 'action Pause' 'settle' \
  'action RestartWindowFromPause' 'settle' 'click YesButton' 'settle' 'autoplay 3' 'action Pause' 'settle' \
  'action RestartWindowFromPause' 'settle' 'click YesButton' 'settle' 'autoplay 2' >&3
for _ in $(seq 400); do
  [ "$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from games').fetchone()[0])" "$data/killed/history.sqlite" 2>/dev/null || echo 0)" -ge 2 ] && break
  sleep 0.05
done
kill -KILL $victim
wait $victim 2>/dev/null || true
exec 3>&-
after=$(printf 'dump\n' | "$program" --headless --data-dir "$data/killed" --script -)
python3 - "$after" <<'PY'
import json, sys
state = json.loads(sys.argv[1])
assert state["history"] == 2, state["history"]
assert state["chosenGame"] == 1, state["chosenGame"]  # the game in progress is offered again
PY
[ ! -e "$data/killed/history.sqlite.rejected" ] || { echo "the killed program's history was set aside"; exit 1; }

# The back key on the start window ends the program; the rest of the script is skipped.
printf 'key escape\nfly to the moon\n' | "$program" --headless --data-dir "$data" --script -
echo "script mode: ok"
