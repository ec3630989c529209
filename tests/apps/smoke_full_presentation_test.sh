#!/usr/bin/env bash
# The smoke task played by the level runner with the full presentation, traced: the trace is checked
# play by play against the report (one hit per shot, each replay group finished before the next aim,
# the celebration's five states after each win and none after a loss). A second run writes the same
# report byte for byte.
#   smoke_full_presentation_test.sh GAME TASK CHECKS OUTDIR
set -euo pipefail
game=$1
task=$2
checks=$3
out=$4
rm -rf "$out"
mkdir -p "$out"
for run in first second; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --level-runner --headless --presentation full "autoplayTask=$task" \
    --trace "$out/$run/trace.jsonl" --report "$out/$run" >"$out/$run.log" 2>&1 || {
    echo "FAIL: the $run run ended with $?"; tail -20 "$out/$run.log"; exit 1; }
done
python3 "$checks" "$out/first/trace.jsonl" "$out/first/autoplay_report.json"
if ! cmp -s "$out/first/autoplay_report.json" "$out/second/autoplay_report.json"; then
  echo "FAIL: the second run's report differs"
  diff "$out/first/autoplay_report.json" "$out/second/autoplay_report.json" | head -20
  exit 1
fi
echo "PASS"
