#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the program draws reaches the X server's window: a deal and a move drawn frame by frame
# (each frame putting only what changed), read back from the server, against the program's own
# picture of the same frames from a second run of the same script; and the frames of a drag do
# not each wait for the server to read the last one (the frame log's fourth field).
# Exits 77 (skipped) where no X server can be started.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: Xvfb or xdotool missing"; exit 77; }
data=$(mktemp -d)
cleanup() {
  if [ -n "${game:-}" ]; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
start_xvfb 101 109 || { echo "skipped: no X server could be started"; exit 77; }
export DISPLAY=$display SDL_AUDIODRIVER=dummy

# The same frames twice: once saved by the program, once left on the screen.
moves=$'click NewGameButton\nclick OneSuitButton\nsettle\ndrag -1.8 0.55 -5.4 0.55\nsettle\nframes 2'
printf '%s\nscreenshot %s\nquit\n' "$moves" "$data/drawn.png" >"$data/saved.script"
printf '%s\n' "$moves" >"$data/shown.script"
"$program" --data-dir "$data/saved" --seed 3 --window 1280x720 --script "$data/saved.script" >/dev/null
SPIDER_FRAME_LOG=$data/frames "$program" --data-dir "$data/shown" --seed 3 --window 1280x720 \
  --script "$data/shown.script" >/dev/null &
game=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
for _ in $(seq 100); do [ -s "$data/frames" ] && break; sleep 0.1; done
sleep 1
python3 "$here/window_pixels.py" "$window" "$data/drawn.png"

# A drag at the pointer's pace: its frames go out without waiting for the server (a loaded
# machine may be slow to read now and then; waiting every frame would be a round trip a frame).
xdotool windowmove "$window" 0 0
sleep 0.5
before=$(wc -l <"$data/frames")
# The card just moved, now the first column's top card (table point -5.4, 0.25).
xdotool mousemove 100 335 mousedown 1
for i in $(seq 1 60); do xdotool mousemove $((100 + i * 8)) $((335 + i * 3)); sleep 0.016; done
xdotool mousemove 100 335 mouseup 1
sleep 0.5
dragged=$(tail -n +"$((before + 1))" "$data/frames" | wc -l)
waited=$(tail -n +"$((before + 1))" "$data/frames" | awk '$4 == 1' | wc -l)
[ "$dragged" -ge 10 ] || { echo "the drag drew $dragged frames"; exit 1; }
[ $((waited * 2)) -lt "$dragged" ] || { echo "$waited of $dragged frames waited for the X server"; exit 1; }
echo "window pixels: ok ($waited of $dragged frames of the drag waited)"
