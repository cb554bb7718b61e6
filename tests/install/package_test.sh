#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made by scripts/package: a game with Depends worked out from the linked
# libraries, the installed files (manual page and changelog compressed), and a program that
# runs once unpacked. (scripts/package has already run lintian on it.)
#   package_test.sh PACKAGE.deb
set -euo pipefail
deb=$1
id=io.github.spiderpatience.SpiderPatience
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = spider-patience ] || { echo "package name: $(field Package)"; exit 1; }
[ "$(field Section)" = games ] || { echo "section: $(field Section)"; exit 1; }
[ -n "$(field Description | sed -n 2p)" ] || { echo "the description has no long part"; exit 1; }
depends=$(field Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libcairo2 libpango-1.0-0 libpangocairo-1.0-0 \
  libpugixml1v5 fonts-dejavu-core; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    { echo "Depends lacks $library: $depends"; exit 1; }
done
# The sound is mixed by the game itself: no mixer library and its codecs.
[[ $depends != *mixer* ]] || { echo "Depends names a mixer library: $depends"; exit 1; }

expected="./usr/games/spider-patience
./usr/share/applications/$id.desktop
./usr/share/doc/spider-patience/changelog.gz
./usr/share/doc/spider-patience/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/man/man6/spider-patience.6.gz
./usr/share/metainfo/$id.metainfo.xml"
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$files" = "$expected" ] || { printf 'package files differ:\n%s\n' "$(diff <(echo "$expected") <(echo "$files"))"; exit 1; }

dpkg-deb --extract "$deb" "$tmp/root"
mkdir -p "$tmp/data"
out=$(printf 'click NewGameButton\nclick TwoSuitsButton\nsettle\ndump\nquit\n' |
  (cd "$tmp" && env -i HOME="$tmp" PATH=/usr/bin:/bin "$tmp/root/usr/games/spider-patience" --headless --seed 5 \
    --data-dir "$tmp/data" --script -))
python3 -c 'import json, sys; s = json.loads(sys.argv[1]); assert s["chosenGame"] == 2, s["chosenGame"]' "$out"
echo "package: ok"
