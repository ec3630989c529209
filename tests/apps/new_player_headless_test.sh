#!/usr/bin/env bash
# A new player's first levels as `./play --headless --data-dir EMPTY --autoplay-levels N` plays
# them with the level tutorial on: the tutorial driver answers each lesson through the scripted
# finger (a tap anywhere for a dialog, the popup's close button or the highlighted button by its
# path) and the simulated player takes the shots through the same finger. The output is checked
# play by play (new_player_checks.sh: the lesson's states, keys and texts, the locks, restarts,
# next levels, the metagame after level 4, no input left locked). The seed (5) loses level 1 at its
# first play, so the restart is seen. A second run starts at the first power-up lesson
# (`--player-level 7`, the Colour Bomb at level 8): its button is pressed through the focus hole.
#   new_player_headless_test.sh GAME
set -euo pipefail
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
source "$(dirname "$0")/new_player_checks.sh"
play() {
  local name=$1
  shift
  if ! env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 "$game" --headless --seed 5 --audio silent --data-dir "$d/$name" "$@" \
       >"$d/$name.txt" 2>&1; then
    tail -n 30 "$d/$name.txt"
    echo "FAIL: the $name run exited with an error"
    exit 1
  fi
}
play new_player --autoplay-levels 11
check_new_player_log "$d/new_player.txt" 5
echo "PASS: $played plays, level 1 lost $losses_at_first time(s) and restarted, levels 1-4 without the metagame, then the metagame and level 5"
play power_up --player-level 7 --autoplay-levels 1
check_power_up_lesson_log "$d/power_up.txt" 8
echo "PASS: level 8's Colour Bomb lesson answered by its highlighted button"
