#!/usr/bin/env bash
# The aim preview in a real SDL window on a virtual X display, as a person aims: the test starts
# the first level (seeded), waits until the board stands still, presses and drags to aim above
# the launcher at a cell where the shot would pop a group, and checks that highlight billboards
# appear on the board while the finger is held;
# then drags below the launcher, where no shot is possible, and checks that they are gone (the
# board looks as before the aim). Pictures: standing.png, aiming.png, cancelled.png.
#   highlight_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_first_level 2 standing
cx=$((wx + ww / 2))
top=$((wh * 70 / 100))
# The shot would pop the blue pair, so the preview marks three bubbles and the landing cell.
aim_at_blue_pair
sleep 0.8
"$probe" capture "$title" "$out/aiming.png"
read -r aimed _ < <("$probe" diff "$out/standing.png" "$out/aiming.png" 0 0 "$ww" "$top" | awk '{print $2, $4}')
# Below the launcher: the aim points down, no shot is predicted and the preview is cancelled.
for step in 1 2 3 4 5 6; do
  xdotool mousemove "$cx" $((wy + wh * (45 + step * 9) / 100))
  sleep 0.1
done
sleep 0.8
"$probe" capture "$title" "$out/cancelled.png"
read -r left _ < <("$probe" diff "$out/standing.png" "$out/cancelled.png" 0 0 "$ww" "$top" | awk '{print $2, $4}')
xdotool mouseup 1
echo "board pixels changed: $aimed while aiming, $left after the aim was cancelled"
cell=$(( (ww / 11) * (ww / 11) / 4 ))
if [ "$aimed" -lt "$cell" ]; then echo "FAIL: no highlight appeared while aiming ($aimed pixels, at least $cell expected)"; exit 1; fi
if [ "$left" -gt $((aimed / 10)) ]; then echo "FAIL: the highlights stayed after the aim was cancelled ($left pixels)"; exit 1; fi
close_window
if grep -q "\[error\]" "$out/game.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/game.log" | head; exit 1; fi
echo "PASS: highlights marked the aimed shot's cells and vanished when the aim was cancelled"
