#!/usr/bin/env bash
# The board kinds with views of their own in a real SDL window on a virtual X display: for a few
# levels of the funnel (reached through the game's own backend shortcut and the simulated player,
# who taps the main screen's play button and plays), the window is grabbed a second after the level
# scene has loaded. The test checks that no kind fell back to a bare node ("has no
# entity view"), that no clip list was empty and that the game logged no error while the level was
# up. Pictures: level_N.png, one per level (N: the level's number).
#   kinds_window_test.sh GAME PROBE OUTDIR DONE_LEVELS...
# DONE_LEVELS: the player levels to start from (each plays the next level); ctest runs a few
# lists side by side, since every start goes through the metagame and takes a while.
set -euo pipefail
game=$1
probe=$2
out=$3
shift 3
[ "$#" -gt 0 ] || { echo "usage: kinds_window_test.sh GAME PROBE OUTDIR DONE_LEVELS..."; exit 2; }
source "$(dirname "$0")/xvfb_session.sh"
all="$out/all.log"
: >"$all"
# Player level N plays level N + 1.
for done_levels in "$@"; do
  level=$((done_levels + 1))
  rm -rf "$out/data"
  "$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level "$done_levels" --audio silent $popups_off --level-tutorial off --autoplay-levels 1 \
    >"$out/game.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended early"; tail -30 "$out/game.log"; exit 1; }
    grep -q "scene loaded: bubbleshooter" "$out/game.log" && break
    sleep 0.1
  done
  grep -q "scene loaded: bubbleshooter" "$out/game.log" || { echo "FAIL: level $level did not load"; exit 1; }
  sleep 1
  # On a loaded machine the window can be missing from the display's tree for a moment: ask again
  # for up to 5 s before giving up.
  for attempt in $(seq 20); do
    "$probe" capture "$title" "$out/level_$level.png" 2>"$out/capture.err" && break
    [ "$attempt" -lt 20 ] || { echo "FAIL: level $level: $(cat "$out/capture.err")"; exit 1; }
    alive
    sleep 0.25
  done
  # SIGTERM closes the window; the simulated player's run then ends at once.
  kill "$game_pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then echo "FAIL: level $level: the game went on for 10 s after its window was closed"; exit 1; fi
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  cat "$out/game.log" >>"$all"
  echo "level $level: grabbed"
done
if grep -q "has no entity view" "$all"; then echo "FAIL: a kind has no view"; grep "has no entity view" "$all" | sort -u | head; exit 1; fi
if grep -q "the clip list is empty" "$all"; then echo "FAIL: an empty clip list"; exit 1; fi
if grep -q "\[error\]" "$all"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$all" | sort -u | head; exit 1; fi
echo "PASS: every kind of these levels was shown by its own view"
