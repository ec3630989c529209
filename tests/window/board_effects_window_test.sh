#!/usr/bin/env bash
# The replay of a popping shot in a real SDL window on a virtual X display, as a person plays it:
# the first level (seeded) is started and left to stand still, a blue shot is aimed between the
# two blue bubbles at the right end of the lowest row and let go, and the window is grabbed every
# 0.15 s while the shot lands and its group pops, then once more when the board stands still
# again. The test checks that the board changed where the group was, that the picture comes to
# rest (no view keeps moving or stays half-popped), and that the game logged no error.
# Pictures: standing.png, replay_N.png, rest.png.
#   board_effects_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_first_level 2 standing
top=$((wh * 70 / 100))
aim_at_blue_pair
sleep 0.5
xdotool mouseup 1
for n in 1 2 3 4 5 6 7 8; do
  sleep 0.15
  "$probe" capture "$title" "$out/replay_$n.png"
done
# Standing still again: two grabs a second apart show the same board.
sleep 3
"$probe" capture "$title" "$out/rest.png"
sleep 1
"$probe" capture "$title" "$out/rest_again.png"
read -r popped _ < <("$probe" diff "$out/standing.png" "$out/rest.png" 0 0 "$ww" "$top" | awk '{print $2, $4}')
read -r moving _ < <("$probe" diff "$out/rest.png" "$out/rest_again.png" 0 0 "$ww" "$top" | awk '{print $2, $4}')
echo "board pixels changed: $popped from before the shot, $moving between the two grabs at rest"
cell=$(( (ww / 11) * (ww / 11) / 4 ))
if [ "$popped" -lt $((cell * 2)) ]; then echo "FAIL: the group did not leave the board ($popped pixels)"; exit 1; fi
if [ "$moving" -gt $((cell / 4)) ]; then echo "FAIL: the board is still moving at rest ($moving pixels)"; exit 1; fi
close_window
if grep -q "\[error\]" "$out/game.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/game.log" | head; exit 1; fi
echo "PASS: the shot's group left the board and the board came to rest"
