#!/usr/bin/env bash
# The game in a real SDL window on a virtual X display, played as a person plays it: the test
# starts Xvfb on a free display number, starts the game, waits until the level stands still,
# drags the mouse through the X server's XTEST input (xdotool) from the board down to an aim
# straight above the launcher and lets go, waits until the picture settles again, and checks that
# the window's picture changed on the board above the launcher (where the shot bubble lands or
# pops its group) and that closing the window ends the game with exit code 0.
#   window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
# A seeded board: the first shot straight up lands without popping, so the pictures must show the
# landed bubble itself.
start_first_level 2 before
cx=$((wx + ww / 2))
# Press high on the board, drag down to an aim straight above the launcher, hold, let go.
xdotool mousemove "$cx" $((wy + wh * 30 / 100))
xdotool mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove "$cx" $((wy + wh * (30 + step * 3) / 100))
  sleep 0.1
done
sleep 0.6
xdotool mouseup 1
sleep 1
settle after 120 3 70

# The board lies between the top of the window and the launcher (the lowest quarter is the
# launcher and the platform); the shot must change the picture there.
read -r inside outside < <("$probe" diff "$out/before.png" "$out/after.png" 0 0 "$ww" $((wh * 3 / 4)) | awk '{print $2, $4}')
echo "changed pixels: $inside on the board, $outside below it"
bubble=$(( (ww / 11) * (ww / 11) / 2 ))
if [ "$inside" -lt "$bubble" ]; then
  echo "FAIL: the board did not change where the bubble landed ($inside pixels, at least $bubble expected)"
  exit 1
fi

close_window
echo "PASS: the shot changed the board; the closed window ended the game with 0"
