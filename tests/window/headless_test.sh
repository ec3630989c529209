#!/usr/bin/env bash
# Headless frames: without a display the game says so and plays on; with --headless, a seed and a
# scripted finger it saves the frames asked for (by count and by game second), and a second run
# with a fresh data folder saves the very same files. The scripted shot changes the picture.
#   headless_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cat >"$out/input.json" <<'JSON'
{"events": [
  {"frame": 200, "type": "down", "x": 540, "y": 1200},
  {"frame": 210, "type": "move", "x": 545, "y": 1150},
  {"frame": 240, "type": "up"}
]}
JSON

# The scripted shot is not about the level tutorial: its lessons are switched off.
for run in first second; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless --seed 7 --data-dir "$out/data-$run" --input "$out/input.json" \
    --level-tutorial off --frames 420 --screenshots "$out/shots-$run" --screenshot-every 100 --screenshot-at 1.5,5.25 \
    --audio silent >"$out/$run.log" 2>&1 || { echo "FAIL: the $run run ended with $?"; tail -20 "$out/$run.log"; exit 1; }
done
expected="frame_000090.png frame_000100.png frame_000200.png frame_000300.png frame_000315.png frame_000400.png"
saved=$(cd "$out/shots-first" && ls | tr '\n' ' ' | sed 's/ $//')
[ "$saved" = "$expected" ] || { echo "FAIL: saved [$saved], expected [$expected]"; exit 1; }
diff -r "$out/shots-first" "$out/shots-second" >/dev/null || { echo "FAIL: the second run saved other pictures"; exit 1; }
if cmp -s "$out/shots-first/frame_000200.png" "$out/shots-first/frame_000300.png"; then
  echo "FAIL: the scripted shot did not change the picture"; exit 1
fi

# No display and no --headless: the game says so and goes on without a window.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$out/data-nodisplay" --frames 10 --audio silent \
  >"$out/nodisplay.log" 2>&1 || { echo "FAIL: the run without a display ended with $?"; tail -20 "$out/nodisplay.log"; exit 1; }
grep -qx "no display: running headless" "$out/nodisplay.log" || { echo "FAIL: no notice of the missing display"; exit 1; }
grep -q "scene loaded: bubbleshooter" "$out/nodisplay.log" || { echo "FAIL: the game did not go on headless"; exit 1; }
echo "PASS"
