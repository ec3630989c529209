#!/usr/bin/env bash
# The world behind the main screen in a real SDL window on a virtual X display, used as a person
# would: it opens on the Village's part; a drag held just past half a panel towards the Challenges glides
# the camera with the finger (the world between the two parts shows in the middle of the panel
# area); let go, the strip snaps on and the camera settles on the Challenges' part, which differs
# from the halfway picture and from the Village's.
# Pictures: village.png, halfway.png, settled.png.
#   metagame_world_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
"$game" --data-dir "$out/data" --size 540x960 --seed 7 --player-level 4 --audio silent $popups_off >"$out/game.log" 2>&1 &
game_pid=$!
ready="Metagame state: ChapterState"
settle village 60 2
measure_window
panel="0 250 1080 1750"

# A little over half a panel to the left (past half, so the strip goes on when let go), held.
xdotool mousemove "$(sx 900)" "$(sy 1000)" mousedown 1
for i in $(seq 30); do
  xdotool mousemove "$(sx $((900 - 600 * i / 30)))" "$(sy 1000)"
  sleep 0.03
done
sleep 0.8
"$probe" capture "$title" "$out/halfway.png"
xdotool mouseup 1
settle settled 20 2

half=$(inside "$(changed "$out/village.png" "$out/halfway.png" $panel)")
on=$(inside "$(changed "$out/halfway.png" "$out/settled.png" $panel)")
away=$(inside "$(changed "$out/village.png" "$out/settled.png" $panel)")
echo "held at half a panel: $half pixels moved; settled: $on more; Village to Challenges: $away"
[ "$half" -gt 20000 ] || { echo "FAIL: the world did not follow the drag"; exit 1; }
[ "$on" -gt 20000 ] || { echo "FAIL: the camera did not settle on the next part"; exit 1; }
[ "$away" -gt 20000 ] || { echo "FAIL: the Challenges' part looks like the Village's"; exit 1; }
if grep -q 'Environment:' "$out/game.log"; then
  grep 'Environment:' "$out/game.log"
  echo "FAIL: the environment reported a problem"
  exit 1
fi
close_window
echo PASS
