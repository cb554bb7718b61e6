#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a temporary DESTDIR: the files a desktop game installs, the standard
# validators on the menu entry and the metadata, and the installed program copied elsewhere
# and run from there, reading nothing from the source or build folder.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
id=io.github.spiderpatience.SpiderPatience
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
expected="usr/games/spider-patience
usr/share/applications/$id.desktop
usr/share/doc/spider-patience/changelog
usr/share/doc/spider-patience/copyright
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man6/spider-patience.6
usr/share/metainfo/$id.metainfo.xml"
installed=$(cd "$tmp/stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || { printf 'installed files differ:\n%s\n' "$(diff <(echo "$expected") <(echo "$installed"))"; exit 1; }
[ -x "$tmp/stage/usr/games/spider-patience" ] || { echo "the program is not executable"; exit 1; }

desktop-file-validate "$tmp/stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --no-color "$tmp/stage/usr/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.txt" ||
  { cat "$tmp/appstream.txt"; exit 1; }

# Each PNG is as large as its folder says; the SVG is drawn in paths, with no picture inside.
python3 - "$tmp/stage/usr/share/icons/hicolor" <<'PY'
import struct, sys, xml.etree.ElementTree as ET
root = sys.argv[1]
for size in (48, 128, 256):
    with open(f"{root}/{size}x{size}/apps/io.github.spiderpatience.SpiderPatience.png", "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", size
    assert struct.unpack(">II", head[16:24]) == (size, size), (size, struct.unpack(">II", head[16:24]))
svg = ET.parse(f"{root}/scalable/apps/io.github.spiderpatience.SpiderPatience.svg").getroot()
assert svg.tag == "{http://www.w3.org/2000/svg}svg", svg.tag
tags = {element.tag.split("}")[-1] for element in svg.iter()}
assert "path" in tags and "image" not in tags, tags
PY

# The installed tree, moved to a place of its own, run from an empty working folder with a
# bare environment; strace records every file it looks at.
mkdir -p "$tmp/elsewhere" "$tmp/cwd" "$tmp/home" "$tmp/data"
cp -a "$tmp/stage/usr" "$tmp/elsewhere/"
rm -rf "$tmp/stage"
cp "$source/tests/e2e/three_moves.script" "$tmp/three_moves.script"
program=$tmp/elsewhere/usr/games/spider-patience
# The sanitizer build's options pass through; its leak check cannot work under strace.
keep=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!name:-}" ] && keep+=("$name=${!name}"); done
run() { (cd "$tmp/cwd" && env -i HOME="$tmp/home" PATH=/usr/bin:/bin "${keep[@]}" "$@"); }
# Some containers forbid tracing; then the trace stays empty and only the hidden run checks.
can_trace=1
strace -f -qq -o /dev/null true 2>/dev/null || can_trace=0
traced() {
  local trace=$1
  shift
  : >"$trace"
  if [ "$can_trace" = 1 ]; then
    run env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -e trace=%file -o "$trace" "$@"
  else
    run "$@"
  fi
}

traced "$tmp/trace" \
  "$program" --headless --seed 3 --data-dir "$tmp/data" --script "$tmp/three_moves.script" >"$tmp/dump.json"
python3 - "$tmp/dump.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["chosenGame"] == 1 and state["moves"] == 3 and state["points"] == 997, state
PY
grep -q '<Moves>3</Moves>' "$tmp/data/game.xml" || { echo "the installed program did not save the game"; exit 1; }

# The window, drawn offscreen: cards and texts need the fonts, which come from the system.
printf 'frames 5\nscreenshot %s\nquit\n' "$tmp/shot.png" >"$tmp/shot.script"
traced "$tmp/trace-window" env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" --data-dir "$tmp/data" --script "$tmp/shot.script"
[ -s "$tmp/shot.png" ] || { echo "the installed program drew no picture"; exit 1; }

for trace in "$tmp/trace" "$tmp/trace-window"; do
  if grep -F -e "\"$source" -e "\"$build" "$trace" >"$tmp/found"; then
    echo "the installed program looked into the source or build folder:"
    head -5 "$tmp/found"
    exit 1
  fi
done

# Where the system lets us, once more with the build and source folders hidden for real (the
# build folder first, as it may lie inside the source folder).
if unshare -rm true 2>/dev/null; then
  mkdir -p "$tmp/data-hidden"
  run unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' sh \
    "$build" "$source" "$program" --headless --seed 3 --data-dir "$tmp/data-hidden" --script "$tmp/three_moves.script" \
    >"$tmp/dump-hidden.json"
  # The same game, but for what depends on how far the solver's threads got: the status, the
  # best move and the way back's search.
  python3 - "$tmp/dump.json" "$tmp/dump-hidden.json" <<'PY' || { echo "with the folders hidden the game differs"; exit 1; }
import json, sys
first, second = (json.load(open(path)) for path in sys.argv[1:3])
for state in (first, second):
    for key in ("status", "bestMove", "wayBack", "wayBackOffered", "lostAt", "notice"):
        state.pop(key, None)
sys.exit(0 if first == second else 1)
PY
elif [ "$can_trace" = 0 ]; then
  echo "install: neither strace nor unshare works here, so the folders were not checked"
  exit 77
fi
echo "install: ok"
