#!/usr/bin/env bash
# A new player's first levels as `./play --headless --data-dir EMPTY --autoplay-levels N` plays
# them with the level tutorial on: the tutorial driver answers each lesson through the scripted
# finger (a tap anywhere for the dialog, the popup's close button by its path) and the simulated
# player takes the shots through the same finger. The output is checked play by play
# (new_player_checks.sh: lessons, restarts, next levels, the metagame after level 4, no input left
# locked). The seed (5) loses level 1 at its first play, so the restart is seen.
#   new_player_headless_test.sh GAME
set -euo pipefail
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
if ! env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 "$game" --headless --seed 5 --audio silent --data-dir "$d/data" \
     --autoplay-levels 11 >"$d/out.txt" 2>&1; then
  tail -n 30 "$d/out.txt"
  echo "FAIL: the new player's run exited with an error"
  exit 1
fi
source "$(dirname "$0")/new_player_checks.sh"
check_new_player_log "$d/out.txt" 5
echo "PASS: $played plays, level 1 lost $losses_at_first time(s) and restarted, levels 1-4 without the metagame, then the metagame and level 5"
