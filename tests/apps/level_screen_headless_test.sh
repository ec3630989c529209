#!/usr/bin/env bash
# The level screen headless, driven by the scripted finger of tests/fixtures/level_screen: after the
# intro the pause button opens the pause panel (the level clock stops), its quit button opens the
# quit confirmation. The trace holds both clicks and the confirmation's appearance; a second run with
# a fresh data folder saves the very same pictures and traces the very same lines from the level
# screen's presentation on, frames and times counted from it (the start-up before it waits for the
# game's own backend, so its length varies).
#   level_screen_headless_test.sh GAME INPUT OUTDIR
set -euo pipefail
game=$1
input=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
# The script's finger is not about the level tutorial: its lessons are switched off.
for run in first second; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless --seed 7 --data-dir "$out/data-$run" --audio silent --level-tutorial off \
    --input "$input" --trace "$out/trace-$run.jsonl" --frames 600 --screenshots "$out/shots-$run" \
    --screenshot-every 60 >"$out/$run.log" 2>&1 || { echo "FAIL: the $run run ended with $?"; tail -20 "$out/$run.log"; exit 1; }
done
trace="$out/trace-first.jsonl"
has() { grep -q "$1" "$trace" || { echo "FAIL: the trace has no $2"; tail -20 "$trace"; exit 1; }; }
has '"kind": "click", "name": "BubbleshooterCanvas/PauseMenu/Pause"' "click on the pause button"
has '"kind": "click", "name": "BubbleshooterCanvas/PauseMenu/PausePanel/Quit"' "click on the pause panel's quit button"
has '"kind": "screen", "name": "QuitConfirm", "detail": "DidAppear"' "quit confirmation"
# The trace from the level screen's presentation on, frames and times counted from it. The trace
# rounds its times to milliseconds, so a time counted from another start may differ by one in the
# last place; everything else must be the same line for line.
python3 "$(dirname "$0")/same_trace_from_level.py" "$out/trace-first.jsonl" "$out/trace-second.jsonl" || exit 1
diff -r "$out/shots-first" "$out/shots-second" >/dev/null || { echo "FAIL: the second run saved other pictures"; exit 1; }
shots=$(ls "$out/shots-first" | grep -c '\.png$')
[ "$shots" -eq 10 ] || { echo "FAIL: $shots pictures saved, expected 10"; exit 1; }
echo "PASS"
