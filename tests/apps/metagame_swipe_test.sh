#!/usr/bin/env bash
# The metagame's main screen headless: at player level 4 the start-up goes to the metagame, whose
# machine passes the resend and the preparation into the Village state; a left swipe at 4 s moves
# the strip to the Challenges panel. Both frames are saved, and a second run saves the same bytes.
#   metagame_swipe_test.sh GAME FIXTURE
set -euo pipefail
game=$1
fixture=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
source "$(dirname "$0")/../apps/no_chest_title_data.sh"
no_chest_title_data "$d/title-data.json"

for run in 1 2; do
  if ! "$game" --headless --metagame-tutorial off --title-data "$d/title-data.json" --player-level 4 --audio silent --data-dir "$d/data$run" --input "$fixture" \
       --screenshots "$d/shots$run" --screenshot-at 3,6 --frames 400 >"$d/out$run.txt" 2>&1; then
    tail -n 20 "$d/out$run.txt"
    echo "FAIL: run $run exited with an error"
    exit 1
  fi
  states=$(sed -n 's/^Metagame state: //p' "$d/out$run.txt" | tr '\n' ' ')
  if [ "$states" != "LevelCompleteRequestResendState PrepareVillageState ChapterState ChallengesState " ]; then
    echo "FAIL: run $run entered: $states"
    exit 1
  fi
  for f in frame_000180.png frame_000360.png; do
    [ -s "$d/shots$run/$f" ] || { echo "FAIL: run $run saved no $f"; exit 1; }
  done
done
cmp "$d/shots1/frame_000180.png" "$d/shots2/frame_000180.png"
cmp "$d/shots1/frame_000360.png" "$d/shots2/frame_000360.png"
if cmp -s "$d/shots1/frame_000180.png" "$d/shots1/frame_000360.png"; then
  echo "FAIL: the swipe changed nothing on the screen"
  exit 1
fi
echo PASS
