#!/usr/bin/env bash
# The demo's HUD page in a real SDL window on a virtual X display, used as a person uses it:
# "Grant" flies coins, experience and lives into their counters (the experience bar fills and
# shows its overlay), "Spend 30" counts the coins down, "New character" lights "!" on the
# characters' item. After the window is closed, the page started again with the same data folder
# shows the badge still. The window is grabbed from the X server at each step.
#   hud_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_hud() {  # TRACE: the page with the test's own data folder
  "$game" --ui-demo --page hud --size 540x960 --audio silent --data-dir "$out/data" --trace "$out/$1" >"$out/game.log" 2>&1 &
  game_pid=$!
  ready="hud ready"
}
start_hud trace.jsonl

settle home 120 1
measure_window

click 324 900
sleep 0.6
"$probe" capture "$title" "$out/flying.png"
expect_change "rewards in flight" home flying 100 1000 980 1400
sleep 4
settle granted 200 2
expect_change "the counters counted up" home granted 0 1680 1080 1900
[ "$(traced '"name":"landed"')" -eq 3 ] || { echo "FAIL: $(traced landed) flights landed, expected 3"; exit 1; }
[ "$(traced '"name":"next-level"')" -eq 1 ] || { echo "FAIL: the next level was not reached once"; exit 1; }
grep -q '"name":"xp-overlay","detail":"shown"' "$out/trace.jsonl" || { echo "FAIL: no full-bar overlay"; exit 1; }
grep -q '"name":"coins","detail":"220"' "$out/trace.jsonl" || { echo "FAIL: the coins did not reach 220"; exit 1; }
grep -q '"name":"lives","detail":"5"' "$out/trace.jsonl" || { echo "FAIL: the lives did not reach 5"; exit 1; }

click 756 900
settle spent 120 1
expect_change "the coins counted down" granted spent 30 1735 310 1845
tail -1 "$out/trace.jsonl" | grep -q '"name":"coins","detail":"190"' || grep -q '"name":"coins","detail":"190"' "$out/trace.jsonl" \
  || { echo "FAIL: the coins did not end at 190"; exit 1; }

click 540 680
settle badge 120 1
expect_change "the badge lit" spent badge 340 130 460 250
grep -q '"name":"badge","detail":"!"' "$out/trace.jsonl" || { echo "FAIL: the badge did not show \"!\""; exit 1; }
close_window

start_hud trace-again.jsonl
settle again 120 1
expect_same "the badge is still there" badge again 340 130 460 250
expect_change "the counters start afresh" badge again 30 1735 310 1845
grep -q '"name":"badge","detail":"!"' "$out/trace-again.jsonl" || { echo "FAIL: the restart shows no badge"; exit 1; }
close_window
echo "PASS"
