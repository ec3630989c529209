#!/usr/bin/env bash
# Development lines in a real SDL window on a virtual X display: the level runner plays the first
# escort level twice with one seed (so one board), once as a developer sees it and once with
# --gizmos (this is a debug build).
# With --gizmos the escort object's axes (its DrawAxisHandles) are drawn over it from its middle:
# right in pure red and up in pure green, which the picture without them lacks there, and forward in
# pure blue, which points away from the camera and so shows as a dot. The rest of the board is the
# same picture. Pictures: plain.png, gizmos.png.
#   gizmos_window_test.sh GAME PROBE LEVEL TITLEDATA OUTDIR
set -euo pipefail
game=$1
probe=$2
level=$3
title_data=$4
out=$5
source "$(dirname "$0")/xvfb_session.sh"

# run NAME [FLAGS...]: opens the runner on the level and keeps the settled picture as NAME.png.
run() {
  local name=$1
  shift
  mkdir -p "$out/$name"
  cp "$level" "$out/$name/level.json"
  "$game" --level-runner "levelFilePath=$out/$name/level.json" --data-dir "$out/$name/data" --title-data "$title_data" --seed 7 "$@" \
    >"$out/game.log" 2>&1 &
  game_pid=$!
  ready="Debug panel: "
  settle "$name" 240 4 70
  measure_window
  close_window
  mv "$out/game.log" "$out/$name.log"
}
run plain
run gizmos --gizmos

# The escort object's cell in a 489 x 870 window (the runner's window on a 1280 x 1024 screen).
ex=$((ww * 294 / 540))
ey=$((wh * 571 / 960))
box="$((ex - 50)) $((ey - 50)) $((ex + 50)) $((ey + 50))"
# colour, least pixels more than without: a line of 0.6 units is some 20 pixels long.
for colour in "255 0 0 red 15" "0 255 0 green 15" "0 0 255 blue 2"; do
  set -- $colour
  without=$("$probe" count "$out/plain.png" "$1" "$2" "$3" $box)
  with=$("$probe" count "$out/gizmos.png" "$1" "$2" "$3" $box)
  echo "$4 pixels around the escort object: $without without --gizmos, $with with"
  if [ "$with" -lt $((without + $5)) ]; then echo "FAIL: no $4 axis was drawn with --gizmos"; exit 1; fi
done
read -r inside outside < <("$probe" diff "$out/plain.png" "$out/gizmos.png" $box | awk '{print $2, $4}')
echo "the two pictures differ in $inside pixels around the escort object and $outside elsewhere"
if [ "$outside" -gt 200 ]; then echo "FAIL: --gizmos changed the picture away from the escort object"; exit 1; fi
if grep -q "\[error\]" "$out/plain.log" "$out/gizmos.log"; then echo "FAIL: the runs logged errors"; grep -h "\[error\]" "$out"/*.log | head; exit 1; fi
echo "PASS: --gizmos draws the escort object's axes over it and nothing else"
