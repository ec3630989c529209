#!/usr/bin/env bash
# The demo's fly-to page headless, driven by a scripted finger: "Grant" stores the fixture rewards
# (their text form is printed), "Play" flies them; the trace holds the flights' "doober" lines
# (trigger, arrival, element, complete) and the frames mid-flight are saved. A second run writes
# the very same trace and pictures, and a mid-flight picture differs from the one before the play.
#   flyto_headless_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
# The page is 1080 x 1920; Grant sits at (324, 560) and Play at (756, 560), y counted from the
# bottom as the finger's is.
cat >"$out/input.json" <<'JSON'
{"events": [
  {"frame": 20, "type": "down", "x": 324, "y": 560},
  {"frame": 24, "type": "up"},
  {"frame": 40, "type": "down", "x": 756, "y": 560},
  {"frame": 44, "type": "up"}
]}
JSON
for run in first second; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --ui-demo --page flyto --headless --input "$out/input.json" \
    --trace "$out/trace-$run.jsonl" --frames 300 --screenshots "$out/shots-$run" --screenshot-at 0.5,1.2,1.6,2.4 \
    --audio silent >"$out/$run.log" 2>&1 || { echo "FAIL: the $run run ended with $?"; tail -20 "$out/$run.log"; exit 1; }
done
log="$out/first.log"
grep -q "DooberingService->Payloads:" "$log" || { echo "FAIL: no stored payloads printed"; tail -20 "$log"; exit 1; }
grep -q "CoinDooberPayload, \[CoinDooberPayload->Amount: 150\]" "$log" || { echo "FAIL: the coins did not merge"; exit 1; }
grep -q "PowerUpDooberPayload, \[PowerUpDooberPayload->ColorBomb: 1,MultiMatcher: 1,\]" "$log" \
  || { echo "FAIL: the power-ups are not as granted"; exit 1; }
grep -q "TransformDooberPayload, \[TransformDooberPayload->Amount: 3\]" "$log" || { echo "FAIL: no three icons"; exit 1; }
trace="$out/trace-first.jsonl"
count() { grep -c "\"kind\":\"doober\",\"name\":\"$1\"" "$trace" || true; }
[ "$(count trigger)" -eq 2 ] || { echo "FAIL: $(count trigger) particle triggers, expected 2"; cat "$trace"; exit 1; }
[ "$(count arrival)" -eq 21 ] || { echo "FAIL: $(count arrival) arrivals, expected 15 coins and 6 power-ups"; exit 1; }
[ "$(count element)" -eq 3 ] || { echo "FAIL: $(count element) elements, expected coins, power-ups and icons"; exit 1; }
[ "$(count complete)" -eq 1 ] || { echo "FAIL: the sequence did not complete once"; exit 1; }
grep -q "coins arrived: 15, shop arrivals: 9" "$log" || { echo "FAIL: not every reward arrived"; grep arrived "$log"; exit 1; }
cmp -s "$out/trace-first.jsonl" "$out/trace-second.jsonl" || { echo "FAIL: the second run traced otherwise"; exit 1; }
diff -r "$out/shots-first" "$out/shots-second" >/dev/null || { echo "FAIL: the second run saved other pictures"; exit 1; }
shots=$(ls "$out/shots-first" | grep -c '\.png$')
[ "$shots" -eq 4 ] || { echo "FAIL: $shots pictures saved, expected 4"; exit 1; }
first=$(ls "$out/shots-first"/*.png | head -1)
mid=$(ls "$out/shots-first"/*.png | sed -n 2p)
if cmp -s "$first" "$mid"; then echo "FAIL: nothing moved mid-flight"; exit 1; fi
echo "PASS"
