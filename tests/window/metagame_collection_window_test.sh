#!/usr/bin/env bash
# The collection panel's list in a real SDL window on a virtual X display, used as a person would:
# from the Village, a click on the navigation bar's "Grulks" brings the collection panel in; a
# drag up its list scrolls the list and, behind it, the world's backdrop (seen in the panel's
# margin left of the list, where only the backdrop shows).
# Pictures: collection.png (before the drag), scrolled.png (after it).
#   metagame_collection_window_test.sh GAME PROBE OUTDIR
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
click 324 100
ready="Metagame state: GrulkCollectionState"
settle collection 20 2

# Up the list by 600 canvas units, then let go.
xdotool mousemove "$(sx 540)" "$(sy 400)" mousedown 1
for i in $(seq 20); do
  xdotool mousemove "$(sx 540)" "$(sy $((400 + 30 * i)))"
  sleep 0.03
done
xdotool mouseup 1
settle scrolled 20 2

list=$(inside "$(changed "$out/collection.png" "$out/scrolled.png" 120 320 960 1160)")
margin=$(inside "$(changed "$out/collection.png" "$out/scrolled.png" 0 1220 40 1760)")
echo "the list: $list pixels changed; the backdrop in the margin: $margin"
[ "$list" -gt 5000 ] || { echo "FAIL: the list did not scroll"; exit 1; }
[ "$margin" -gt 100 ] || { echo "FAIL: the backdrop did not scroll with the list"; exit 1; }
if grep -q "\[error\]" "$out/game.log"; then grep "\[error\]" "$out/game.log" | head; echo "FAIL: errors logged"; exit 1; fi
close_window
echo PASS
