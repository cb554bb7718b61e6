#!/usr/bin/env bash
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
# Wait until it holds the lock (the data folder already has its files: it writes nothing more
# until it quits).
for _ in $(seq 200); do
  [ -e "$data/spider-patience.lock" ] && ! flock -n "$data/spider-patience.lock" true && break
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

# The back key on the start window ends the program; the rest of the script is skipped.
printf 'key escape\nfly to the moon\n' | "$program" --headless --data-dir "$data" --script -
echo "script mode: ok"
