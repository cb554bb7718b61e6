#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seed corpus of the fuzz targets with the program itself: the files it writes at
# several points of seeded games of each variant, and its default files.
set -euo pipefail
program=$1
out=$(cd "$(dirname "$0")" && pwd)/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for suits in OneSuit TwoSuits FourSuits; do
  for seed in 1; do
    data="$work/$suits-$seed"
    for actions in 0 25 120; do
      printf 'click NewGameButton\nclick %sButton\nsettle\nautoplay %s\npause\n' "$suits" "$actions" |
        "$program" --headless --seed "$seed" --data-dir "$data" --script - >/dev/null
      cp "$data/game.xml" "$out/game/$suits-$seed-$actions.xml"
      rm -f "$data/game.xml"
      n=$((n + 1))
    done
  done
done
printf 'pause\n' | "$program" --headless --data-dir "$work/empty" --script - >/dev/null
cp "$work/empty/game.xml" "$out/game/no-game.xml"
cp "$work/empty/settings.xml" "$out/settings/default.xml"
cp "$work/empty/statistics.xml" "$out/statistics/first-start.xml"
cp "$work/OneSuit-1/statistics.xml" "$out/statistics/after-games.xml"
printf 'click SettingsButton\nclick Back3\nclick BoardViolet\nclick VolumeButton\nclick MenuInSettingsButton\n' |
  "$program" --headless --data-dir "$work/changed" --script - >/dev/null
cp "$work/changed/settings.xml" "$out/settings/changed.xml"
echo "corpus: $n saved games and the default files"
