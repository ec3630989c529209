#!/usr/bin/env bash
# A lost level's end in a real SDL window on a virtual X display, played as a user would: a player
# past every tutorial lock (--player-level 48) taps the Village's play button, then the pregame
# screen's, and shoots straight up until the launcher is empty; refusing the continue offer ("No
# thanks") opens the retry popup, whose "Back to map" button loads the metagame. Pictures:
# level.png, retry.png, back.png.
#   level_end_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
grab() { "$probe" capture "$title" "$out/$1.png"; }
play_from_village
offered="Continue offer (ExtraBubbles): "
for _ in $(seq 90); do
  [ "$(lines "$offered")" -ge 1 ] && break
  kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended early"; tail -30 "$out/game.log"; exit 1; }
  grep -q "LevelResultPopup shown" "$out/game.log" && { echo "FAIL: the level was won, not lost"; exit 1; }
  shoot
  sleep 1.2
done
wait_for "$offered" 1 30
sleep 2
click 695 375  # the offer's "No thanks"
sleep 2
grab retry
if cmp -s "$out/level.png" "$out/retry.png"; then echo "FAIL: retry.png shows the level as it was"; exit 1; fi
[ "$(lines "scene loaded: metagame")" -eq 1 ] || { echo "FAIL: the metagame loaded before the retry popup's answer"; exit 1; }
click 330 745  # Back to map
wait_for "scene loaded: metagame" 2 60
ready="scene loaded: metagame"
settle back 60 2
echo "PASS: the lost level showed the retry popup and its back button returned to the metagame"
