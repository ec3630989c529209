#!/usr/bin/env bash
# The game in a real window with an object store it cannot reach, as a new player meets it: the
# start-up stops and the restart popup comes up over the boot screen; the player clicks its "OK";
# the game starts again from the bootstrap scene (the popup goes, the bootstrap storyboard comes
# back) and, the store still unreachable, the popup comes back. Closing the window ends the game
# with 0. The grabs stay in OUTDIR (popup.png, again.png).
#   restart_popup_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
"$game" --data-dir "$out/data" --size 540x960 --audio silent $popups_off --object-store http://127.0.0.1:1 \
  --trace "$out/trace.jsonl" >"$out/game.log" 2>&1 &
game_pid=$!
ready="the restart popup waits for its button"
traced() { grep -c "$1" "$out/trace.jsonl" || true; }

settle popup 120 2
measure_window

# Its OK button: 440x130, 40 above the frame's bottom edge (canvas y 640).
click 540 745
for _ in $(seq 100); do
  [ "$(grep -c "$ready" "$out/game.log")" -ge 2 ] && break
  sleep 0.1
done
grep -q "Restart popup: restarting from the bootstrap scene" "$out/game.log" || { echo "FAIL: the click did not restart"; tail -20 "$out/game.log"; exit 1; }
ready_count=$(grep -c "$ready" "$out/game.log")
[ "$ready_count" -ge 2 ] || { echo "FAIL: the start-up did not stop again"; exit 1; }
settle again 120 2
# The same popup over the same boot screen: the picture is the one before the click.
d=$(changed "$out/popup.png" "$out/again.png" 0 0 1080 1920)
echo "popup again: $d"
[ "$(inside "$d")" -eq 0 ] || { echo "FAIL: the second popup does not look like the first"; exit 1; }

close_window
# The trace is complete once the game has ended.
[ "$(traced '"kind": "present", "name": "NoInternetConnectionCanvasController"')" -eq 2 ] ||
  { echo "FAIL: the restart popup was not presented twice"; exit 1; }
[ "$(traced '"kind": "click", "name": "NoInternetConnectionCanvas/Popup/Frame/Button"')" -eq 1 ] ||
  { echo "FAIL: the click was not traced on the popup's button"; exit 1; }
[ "$(traced '"kind": "present", "name": "Bootstrap"')" -eq 2 ] || { echo "FAIL: the bootstrap storyboard did not come back"; exit 1; }
echo "PASS: the restart popup's OK restarted the game, and the popup came back"
