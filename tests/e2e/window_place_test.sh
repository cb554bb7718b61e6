#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window opens exactly where it was closed, run after run: under Xvfb alone and under a
# window manager (openbox, which puts a frame round it), the program is started three times;
# the first time the window is moved, then closed with Ctrl+Q; each later start must show the
# window's inside at the same place and size, and preferences.xml must keep the same place.
# Exits 77 (skipped) where no X server can be started.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: Xvfb or xdotool missing"; exit 77; }
data=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
start_xvfb 100 120 || { echo "skipped: no X server could be started"; exit 77; }
export DISPLAY=$display

# The program's window now. SDL may make its window again while it starts (a new id, the same
# title), so the window is looked up afresh before each use.
current() { xdotool search --name "Spider Patience" 2>/dev/null | tail -n 1; }
geometry() { xdotool getwindowgeometry --shell "$(current)" 2>/dev/null | grep -v '^WINDOW=\|^SCREEN=' | tr '\n' ' '; }

# The window's inside, once it has stayed put for a moment (a window manager frames and
# places it a little after it appears).
settled() {
  local a b
  a=$(geometry)
  for _ in $(seq 25); do
    sleep 0.4
    b=$(geometry)
    [ -n "$b" ] && [ "$a" = "$b" ] && break
    a=$b
  done
  echo "$b"
}

# One run: start, (move), read the inside's place, Ctrl+Q, read the kept place.
run() {
  SDL_AUDIODRIVER=dummy "$program" --data-dir "$data/$1" --software &
  game=$!
  timeout 20 xdotool search --sync --name "Spider Patience" >/dev/null
  settled >/dev/null
  if [ "$2" = move ]; then xdotool windowmove "$(current)" 200 150 || true; fi
  inside=$(settled)
  # Ctrl+Q, again should a busy machine lose the key.
  for _ in 1 2 3; do
    if [ -n "${wm:-}" ]; then
      # Under the window manager the key goes to the focused window, as a player's would.
      xdotool windowactivate --sync "$(current)" 2>/dev/null || true
      xdotool key ctrl+q || true
    else
      xdotool key --window "$(current)" ctrl+q 2>/dev/null || true
    fi
    for _ in $(seq 25); do kill -0 "$game" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$game" 2>/dev/null || break
  done
  if kill -0 "$game" 2>/dev/null; then echo "the program did not end on Ctrl+Q"; exit 1; fi
  game=""
  kept=$(grep -o '<WindowX>.*</WindowHeight>' "$data/$1/preferences.xml")
}

check() {  # check NAME: three runs, the same inside and the same kept place each time
  mkdir -p "$data/$1"
  run "$1" move
  local first=$inside firstKept=$kept
  for n in 2 3; do
    run "$1" stay
    [ "$inside" = "$first" ] || { echo "$1: run $n shows the window at \"$inside\", closed at \"$first\""; exit 1; }
    [ "$kept" = "$firstKept" ] || { echo "$1: run $n kept \"$kept\", the first \"$firstKept\""; exit 1; }
  done
  echo "$1: $first"
}

check bare
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  check framed
else
  echo "openbox missing: the run with a window manager is left out"
fi
