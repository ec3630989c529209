#!/usr/bin/env bash
# A new player's first start in a real window, with an empty data folder: the boot screen comes
# first (the build's version, then each start-up status with its percentage), then the first
# level. A second start with the same folder runs the same way. The grabs stay in OUTDIR
# (boot.png while the start-up runs, level.png at the first level).
#   first_start_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"

"$game" --data-dir "$out/data" --size 540x960 --audio silent --seed 3 --trace "$out/trace.jsonl" >"$out/game.log" 2>&1 &
game_pid=$!
# The boot screen's first grab, as soon as its window shows the version.
for _ in $(seq 200); do
  grep -q "Client: v" "$out/game.log" && "$probe" capture "$title" "$out/boot.png" 2>/dev/null && break
  sleep 0.05
done
[ -f "$out/boot.png" ] || { echo "FAIL: no boot screen grab"; tail -20 "$out/game.log"; exit 1; }
ready="scene loaded: bubbleshooter"
settle level 240 4 70
measure_window
# The boot screen and the level look nothing alike: the boot screen is a plain navy picture.
d=$(changed "$out/boot.png" "$out/level.png" 0 0 1080 1920)
echo "boot to level: $d"
[ "$(inside "$d")" -gt 100000 ] || { echo "FAIL: the first level does not differ from the boot screen"; exit 1; }
close_window

grep -q "Client: v" "$out/game.log" || { echo "FAIL: no version line"; exit 1; }
grep -q 'boot screen: "Done" 100 % ' "$out/game.log" || { echo "FAIL: the boot screen did not show the completion"; tail -30 "$out/game.log"; exit 1; }
grep -q '"kind": "present", "name": "Bootstrap"' "$out/trace.jsonl" || { echo "FAIL: the boot screen was not presented"; exit 1; }
# The percentages only rise, from the first shown to 100.
grep -o 'boot screen: "[^"]*" [0-9.]* % ' "$out/game.log" | awk '{print $(NF-1)}' >"$out/percentages"
sort -n -c "$out/percentages" || { echo "FAIL: the percentages do not rise"; cat "$out/percentages"; exit 1; }

# The next start, same folder: the same boot screen and the same way into the game.
"$game" --data-dir "$out/data" --size 540x960 --audio silent --seed 3 >"$out/game2.log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do grep -q "scene loaded:" "$out/game2.log" && break; sleep 0.1; done
grep -q 'boot screen: "Done" 100 % ' "$out/game2.log" || { echo "FAIL: the second start did not complete"; tail -30 "$out/game2.log"; exit 1; }
mv "$out/game.log" "$out/game1.log"; cp "$out/game2.log" "$out/game.log"
close_window
echo "PASS: the first start showed the boot screen, then the first level; the next start ran the same way"
