#!/usr/bin/env bash
# A level file played by hand in the level runner, headless with a scripted finger: two shots empty
# the launcher of tests/fixtures/level_runner/two_shots.json, the end screen says why and lists the
# statistics, its restart plays the level again, and two more shots end it the same way. The trace
# holds the end screen's texts both times; a second run with a fresh data folder traces the very
# same lines from the runner's level screen on (frames and times counted from it; the start-up
# before it waits for the runner's backend, so its length varies). The level file is remembered in
# the runner's data folder. The same script wins one_colour.json (one colour on the board and in
# the launcher) twice: "Level Won!" both times. A level file that is no level is named in the error, the debug label
# says "Level not loaded" and the runner keeps running (no restart popup).
#   runner_by_hand_headless_test.sh GAME LEVEL INPUT TITLEDATA OUTDIR
set -euo pipefail
game=$1
level=$2
input=$3
title_data=$4
out=$5
rm -rf "$out"
mkdir -p "$out"
for run in first second; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --level-runner --headless "levelFilePath=$level" --input "$input" \
    --title-data "$title_data" --frames 1700 --data-dir "$out/data-$run" --trace "$out/trace-$run.jsonl" >"$out/$run.log" 2>&1 ||
    { echo "FAIL: the $run run ended with $?"; tail -20 "$out/$run.log"; exit 1; }
done
trace="$out/trace-first.jsonl"
count() { grep -c "$1" "$trace" || true; }
reason='"kind": "text", "name": "LevelEnd/levelEndReasonText", "detail": "Out of Bubbles!"'
[ "$(count "$reason")" -eq 2 ] || { echo "FAIL: the end screen's reason is not traced twice"; grep '"text"' "$trace"; exit 1; }
statistics='"detail": "Two shots (runner_two_shots) Seed: 101\\nTime spent: 2s\\nEntities left in Rack: 18\\nRemaining Bubbles: 0\\nTotal Bubbles shot: 2\\n'
[ "$(count "$statistics")" -eq 2 ] || { echo "FAIL: the end screen's statistics are not traced twice"; grep '"text"' "$trace"; exit 1; }
grep -q '"kind": "present", "name": "LevelEnd"' "$trace" || { echo "FAIL: the end screen was never presented"; exit 1; }
grep -q '"kind": "dismiss", "name": "LevelEnd"' "$trace" || { echo "FAIL: the restart did not close the end screen"; exit 1; }
grep -q "LoadedColors: " "$out/first.log" || { echo "FAIL: the colour block is not in the log"; exit 1; }
grep -rqa "$level" "$out/data-first" || { echo "FAIL: the level file is not remembered in the runner's data folder"; exit 1; }
python3 "$(dirname "$0")/same_trace_from_level.py" "$out/trace-first.jsonl" "$out/trace-second.jsonl" || exit 1
won=$(dirname "$level")/one_colour.json
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --level-runner --headless "levelFilePath=$won" --input "$input" \
  --title-data "$title_data" --frames 1700 --data-dir "$out/data-won" --trace "$out/trace-won.jsonl" >"$out/won.log" 2>&1 ||
  { echo "FAIL: the won run ended with $?"; tail -20 "$out/won.log"; exit 1; }
wins=$(grep -c '"kind": "text", "name": "LevelEnd/levelEndReasonText", "detail": "Level Won!"' "$out/trace-won.jsonl" || true)
[ "$wins" -eq 2 ] || { echo "FAIL: the won level's end screen said Level Won! $wins times, not twice"; exit 1; }
printf '{ "Id": "broken", ' >"$out/malformed.json"
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --level-runner --headless "levelFilePath=$out/malformed.json" --input "$input" \
  --title-data "$title_data" --frames 300 --data-dir "$out/data-malformed" >"$out/malformed.log" 2>&1 ||
  { echo "FAIL: the run over a malformed level file ended with $?"; tail -20 "$out/malformed.log"; exit 1; }
grep -qF "The level file $out/malformed.json is not a level; no level is loaded." "$out/malformed.log" ||
  { echo "FAIL: the malformed level file is not named"; tail -20 "$out/malformed.log"; exit 1; }
grep -q "Debug panel: Level not loaded" "$out/malformed.log" || { echo "FAIL: the debug label does not say Level not loaded"; exit 1; }
if grep -q "the level could not start" "$out/malformed.log"; then echo "FAIL: the runner tried to boot no level"; exit 1; fi
echo "PASS"
