#!/usr/bin/env bash
# The demo's HUD page headless, driven by a scripted finger: "Grant" flies 120 coins, 70
# experience points and 2 lives in, "Spend 30" counts the coins down, "New character" lights the
# badge. The trace holds the counters' texts as they change and the flights' ends; a second run
# with a fresh data folder writes the very same trace and pictures; a third run on the first
# run's data folder starts with the badge lit.
#   hud_headless_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
# The page is 1080 x 1920: Grant at (324, 900), Spend 30 at (756, 900), New character at
# (540, 680), y counted from the bottom as the finger's is.
cat >"$out/input.json" <<'JSON'
{"events": [
  {"frame": 20, "type": "down", "x": 324, "y": 900},
  {"frame": 24, "type": "up"},
  {"frame": 200, "type": "down", "x": 756, "y": 900},
  {"frame": 204, "type": "up"},
  {"frame": 240, "type": "down", "x": 540, "y": 680},
  {"frame": 244, "type": "up"}
]}
JSON
for run in first second; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --ui-demo --page hud --headless --input "$out/input.json" \
    --trace "$out/trace-$run.jsonl" --frames 300 --screenshots "$out/shots-$run" --screenshot-at 0.2,0.9,1.9,3.6,4.9 \
    --data-dir "$out/data-$run" --audio silent >"$out/$run.log" 2>&1 \
    || { echo "FAIL: the $run run ended with $?"; tail -20 "$out/$run.log"; exit 1; }
done
trace="$out/trace-first.jsonl"
has() { grep -q "\"kind\":\"hud\",\"name\":\"$1\",\"detail\":\"$2\"" "$trace" || { echo "FAIL: no $1 $2 in the trace"; exit 1; }; }
count() { grep -c "\"kind\":\"hud\",\"name\":\"$1\"" "$trace" || true; }
has coins 100
has coins 220
has coins 190
has lives 3
has lives 4
has lives 5
has xp-overlay shown
has badge hidden
has badge "!"
[ "$(count landed)" -eq 3 ] || { echo "FAIL: $(count landed) flights landed, expected 3"; exit 1; }
[ "$(count next-level)" -eq 1 ] || { echo "FAIL: the next level was reached $(count next-level) times"; exit 1; }
# The coin flight counts up in 50 steps of 2 (100 to 200) and then shows the balance.
[ "$(grep -c '"name":"coins"' "$trace")" -ge 50 ] || { echo "FAIL: the coins did not count up"; exit 1; }
grep -q "coins: 190, level: 1, lives: 5, badge: !" "$out/first.log" || { echo "FAIL: the page ended otherwise"; tail -3 "$out/first.log"; exit 1; }
cmp -s "$out/trace-first.jsonl" "$out/trace-second.jsonl" || { echo "FAIL: the second run traced otherwise"; exit 1; }
diff -r "$out/shots-first" "$out/shots-second" >/dev/null || { echo "FAIL: the second run saved other pictures"; exit 1; }
shots=$(ls "$out/shots-first" | grep -c '\.png$')
[ "$shots" -eq 5 ] || { echo "FAIL: $shots pictures saved, expected 5"; exit 1; }
# The next start on the first run's data folder shows the stored badge at once.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --ui-demo --page hud --headless --trace "$out/trace-third.jsonl" --frames 10 \
  --data-dir "$out/data-first" --audio silent >"$out/third.log" 2>&1 || { echo "FAIL: the third run failed"; exit 1; }
grep -q '"frame":0,"kind":"hud","name":"badge","detail":"!"' "$out/trace-third.jsonl" \
  || { echo "FAIL: the badge was not kept"; cat "$out/trace-third.jsonl"; exit 1; }
echo "PASS"
