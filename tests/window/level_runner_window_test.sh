#!/usr/bin/env bash
# The level runner played by hand in a real SDL window on a virtual X display, as a developer would:
# `--level-runner levelFilePath=F` opens the runner's window (85% of the display high, nine wide for
# sixteen high) with the debug label naming the level; saving F with another name restarts the level
# within about a second; two shots empty the launcher and the end screen shows "Out of Bubbles!" with
# the statistics; its continue grants five bubbles (the end screen closes and the level goes on), and
# after those its restart plays the level again; closing the window ends the runner with 0.
# Pictures: level.png, saved.png, end.png, continued.png, restarted.png.
#   level_runner_window_test.sh GAME PROBE LEVEL TITLEDATA OUTDIR
set -euo pipefail
game=$1
probe=$2
level=$3
title_data=$4
out=$5
source "$(dirname "$0")/xvfb_session.sh"
grab() { "$probe" capture "$title" "$out/$1.png"; }
cp "$level" "$out/level.json"
"$game" --level-runner "levelFilePath=$out/level.json" --data-dir "$out/data" --title-data "$title_data" >"$out/game.log" 2>&1 &
game_pid=$!
ready="Debug panel: Two shots (runner_two_shots) | Seed: "
# The character beside the launcher keeps moving, so only the upper 70 per cent must settle.
settle level 240 4 70
measure_window
# 1024 * 0.85 = 870 high, 870 * 0.5625 = 489 wide (Xvfb's screen is 1280x1024).
[ "$ww" -eq 489 ] && [ "$wh" -eq 870 ] || { echo "FAIL: the window is ${ww}x$wh, not 489x870"; exit 1; }

# Saving the level file restarts the level with it within about a second (the watch looks once a
# second).
python3 - "$out/level.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["Name"] = "Saved again"
open(sys.argv[1], "w").write(json.dumps(level))
PY
saved_at=$(date +%s.%N)
wait_for "the level file changed: the level restarts" 1 5
changed_at=$(date +%s.%N)
python3 -c "import sys; d = $changed_at - $saved_at; print(f'restarted {d:.2f} s after the save'); sys.exit(0 if d < 2.5 else 1)" ||
  { echo "FAIL: the restart came too late"; exit 1; }
wait_for "Debug panel: Saved again (runner_two_shots)" 1 30
ready="Debug panel: Saved again (runner_two_shots)"
settle saved 240 4 70
expect_change "the debug label names the saved level" level saved 0 1876 1080 1920

shoot
sleep 1.5
shoot
wait_for "Level end: Out of Bubbles!" 1 30
sleep 1.5
grab end
expect_change "the end screen covers the level" saved end 100 300 980 1700
click 760 258  # Continue
wait_for "Free continue: continue_bubbles_1" 1 10
sleep 2
grab continued
expect_change "the end screen closed" end continued 100 300 980 1700
# Five more bubbles, then the level ends again and its restart plays it anew.
for _ in 1 2 3 4 5; do
  shoot
  sleep 1.5
done
wait_for "Level end: Out of Bubbles!" 2 30
sleep 1.5
click 310 258  # Restart
wait_for "Debug panel: Saved again (runner_two_shots)" 2 30
ready="Debug panel: Saved again (runner_two_shots)"
sleep 1
settle restarted 240 4 70
close_window
echo "PASS: the runner's window showed the debug label, restarted on a save, and its end screen's continue and restart worked"
