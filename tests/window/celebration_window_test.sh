#!/usr/bin/env bash
# A won level's celebration in a real SDL window on a virtual X display: the simulated player plays
# and wins the first level, and the window is grabbed every half second from the level's load
# until the result popup has closed. The test checks that the result popup was shown (the
# celebration reached its last state), that the game went on to the next scene and ended with 0,
# that nothing was logged as an error, that the picture changed between the win and the
# result screen (the camera's flight), and that the result popup's character celebrates: its
# place above the stars changes between two grabs half a second apart once the popup stands (a
# missing or still character leaves the panel there unchanged). Pictures: shot_NN.png, the last
# ones showing the flight and the result popup.
#   celebration_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
"$game" --data-dir "$out/data" --size 540x960 --seed 7 --player-level 0 --audio silent --level-tutorial off --autoplay-levels 1 $popups_off \
  >"$out/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do
  kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended early"; tail -30 "$out/game.log"; exit 1; }
  grep -q "scene loaded: bubbleshooter" "$out/game.log" && break
  sleep 0.1
done
grep -q "scene loaded: bubbleshooter" "$out/game.log" || { echo "FAIL: the level did not load"; exit 1; }
measure_window
n=0
shown_at=-1
for _ in $(seq 400); do
  kill -0 "$game_pid" 2>/dev/null || break
  n=$((n + 1))
  "$probe" capture "$title" "$(printf '%s/shot_%03d.png' "$out" "$n")" 2>/dev/null || true
  if [ "$shown_at" -lt 0 ] && grep -q "LevelResultPopup shown" "$out/game.log"; then shown_at=$n; fi
  [ "$shown_at" -ge 0 ] && [ $((n - shown_at)) -ge 6 ] && break
  sleep 0.5
done
[ "$shown_at" -ge 0 ] || { echo "FAIL: the result popup never showed"; tail -30 "$out/game.log"; exit 1; }
# The character's place in the result popup (canvas units), below the level's name.
first=$(printf '%s/shot_%03d.png' "$out" $((shown_at + 4)))
second=$(printf '%s/shot_%03d.png' "$out" $((shown_at + 5)))
[ -f "$first" ] && [ -f "$second" ] || { echo "FAIL: the result popup was not grabbed twice"; exit 1; }
moved=$(inside "$(changed "$first" "$second" 360 1100 720 1430)")
echo "character pixels changed between $(basename "$first") and $(basename "$second"): $moved"
[ "$moved" -gt 200 ] || { echo "FAIL: no character celebrates in the result popup"; exit 1; }
status=0
for _ in $(seq 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "FAIL: the game ended with $status"; tail -30 "$out/game.log"; exit 1; }
grep -q "autoplay: level 1 won" "$out/game.log" || { echo "FAIL: the level was not won"; exit 1; }
if grep -q "\[error\]" "$out/game.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/game.log" | sort -u | head; exit 1; fi
# Six grabs (3 s) before the popup the board was still in place; at the popup the camera had flown.
before=$(printf '%s/shot_%03d.png' "$out" $((shown_at > 6 ? shown_at - 6 : 1)))
at=$(printf '%s/shot_%03d.png' "$out" "$shown_at")
read -r changed _ < <("$probe" diff "$before" "$at" 0 0 100000 100000 | awk '{print $2, $4}')
echo "changed pixels between $(basename "$before") and $(basename "$at"): $changed"
[ "${changed:-0}" -gt 10000 ] || { echo "FAIL: the picture did not change during the celebration"; exit 1; }
echo "PASS: the won level's celebration reached the result popup and the game went on"
