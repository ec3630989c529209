#!/usr/bin/env bash
# The collection panel's list scrolls the world's backdrop, headless: at player level 4 the
# scripted finger taps the navigation bar's "Grulks" (frame 150), then drags the list up by 600
# pixels (frames 240..260) and lets go. Against the frame before the drag (3.5 s), the frame after
# it (6 s) shows the list moved and the backdrop moved too, in the panel's margin left of the
# list, where only the backdrop shows.
#   metagame_collection_scroll_test.sh GAME PROBE FIXTURE
set -euo pipefail
game=$1
probe=$2
fixture=$3
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
source "$(dirname "$0")/../apps/no_chest_title_data.sh"
no_chest_title_data "$d/title-data.json"

if ! "$game" --headless --metagame-tutorial off --title-data "$d/title-data.json" --player-level 4 --audio silent --data-dir "$d/data" --input "$fixture" \
     --screenshots "$d/shots" --screenshot-at 3.5,6 --frames 400 >"$d/out.txt" 2>&1; then
  tail -n 20 "$d/out.txt"
  echo "FAIL: the run exited with an error"
  exit 1
fi
grep -q "Metagame state: GrulkCollectionState" "$d/out.txt" || { echo "FAIL: the collection panel was not opened"; exit 1; }
if grep -q "\[error\]" "$d/out.txt"; then grep "\[error\]" "$d/out.txt" | head; echo "FAIL: errors logged"; exit 1; fi
before=$d/shots/frame_000210.png
after=$d/shots/frame_000360.png
# Pixels changed inside a box (x0 y0 x1 y1, rows from the top of the 1080x1920 frame).
changed_in() { set -- $("$probe" diff "$before" "$after" "$@"); echo "$2"; }
list=$(changed_in 120 760 960 1600)
margin=$(changed_in 0 160 40 700)
echo "the list: $list pixels changed; the backdrop in the margin: $margin"
[ "$list" -gt 20000 ] || { echo "FAIL: the list did not move"; exit 1; }
[ "$margin" -gt 500 ] || { echo "FAIL: the backdrop did not scroll with the list"; exit 1; }
echo PASS
