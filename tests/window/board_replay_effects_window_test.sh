#!/usr/bin/env bash
# The board replay's bigger effects in a real SDL window on a virtual X display: a player past
# level 16 (seeded) lets the simulated player play level 17, whose launcher's second bubble is a
# colour remover. The game writes its view trace as it plays; the test watches it and grabs the
# window in a burst when the colour remover's projectiles start flying ("vfx" spawns of the trail
# pool; their explosions are the impact pool's spawns) and when a cluster starts falling (bubble views entering
# "ColoredDropState"). It checks in the trace that the projectiles flew and then exploded and that a
# cluster fell, that the board changed between the grabs of each burst, and that the game logged no
# error.
# Pictures: level.png (the level at its start), trail_NN.png (from the projectiles' start on),
# drop_NN.png (from a cluster's fall on).
#   board_replay_effects_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
"$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level 16 --audio silent $popups_off --level-tutorial off \
  --autoplay-levels 1 --trace "$out/trace.jsonl" --frames 3000 >"$out/game.log" 2>&1 &
game_pid=$!
trace="$out/trace.jsonl"
wait_for "scene loaded: bubbleshooter" 1 120
measure_window
"$probe" capture "$title" "$out/level.png"
# grabs PREFIX N: N grabs of the window about 0.15 s apart, PREFIX_01.png on. Under the virtual
# display a frame of this build takes a good part of a second, and the window shows a frame or two
# behind the trace, so the grabs run on for some seconds after the trace names the event.
grabs() {
  for k in $(seq -w 1 "$2"); do
    "$probe" capture "$title" "$out/$1_$k.png"
    sleep 0.15
  done
}
in_trace() { grep -q "$1" "$trace" 2>/dev/null; }
trail_seen="" drop_seen=""
for _ in $(seq 2400); do
  kill -0 "$game_pid" 2>/dev/null || break
  if [ -z "$trail_seen" ] && in_trace '"ColorRemoverTrailVfxControllerPool", "event": "spawn"'; then
    trail_seen=1
    grabs trail 24
  fi
  if [ -z "$drop_seen" ] && in_trace '"state": "ColoredDropState"'; then
    drop_seen=1
    grabs drop 12
  fi
  [ -n "$trail_seen" ] && [ -n "$drop_seen" ] && break
  sleep 0.05
done
[ -n "$trail_seen" ] || { echo "FAIL: no colour remover projectile flew"; tail -20 "$out/game.log"; exit 1; }
[ -n "$drop_seen" ] || { echo "FAIL: no cluster fell"; exit 1; }
close_window

# first_frame PATTERN: the trace frame of the first line holding PATTERN.
first_frame() { grep -m1 "$1" "$trace" | sed 's/^{"frame": \([0-9]*\),.*/\1/'; }
trail=$(first_frame '"ColorRemoverTrailVfxControllerPool", "event": "spawn"')
impact=$(first_frame '"PowerUpColorRemoverImpactPool", "event": "spawn"')
trails=$(grep -c '"ColorRemoverTrailVfxControllerPool", "event": "spawn"' "$trace")
echo "trace: $trails projectiles from frame $trail, first impact at frame ${impact:-none}"
[ -n "$impact" ] || { echo "FAIL: no colour remover projectile exploded"; exit 1; }
[ "$impact" -gt "$trail" ] || { echo "FAIL: the projectiles exploded before they flew"; exit 1; }
[ "$trails" -ge 1 ] || { echo "FAIL: no projectile"; exit 1; }
# The board's part of the window (its upper 70 per cent): the most it changed from one grab to the
# next during each burst.
top=$((wh * 70 / 100))
most_change() {
  local prev="" most=0 d
  for f in "$out/$1"_*.png; do
    if [ -n "$prev" ]; then
      d=$("$probe" diff "$prev" "$f" 0 0 "$ww" "$top" | awk '{print $2}')
      [ "$d" -gt "$most" ] && most=$d
    fi
    prev=$f
  done
  echo "$most"
}
flying=$(most_change trail)
falling=$(most_change drop)
echo "board pixels changed from one grab to the next: up to $flying around the projectiles, up to $falling around the fall"
cell=$(( (ww / 11) * (ww / 11) / 4 ))
[ "$flying" -gt "$cell" ] || { echo "FAIL: the board did not change while the projectiles flew"; exit 1; }
[ "$falling" -gt "$cell" ] || { echo "FAIL: the board did not change while the cluster fell"; exit 1; }
if grep -q "\[error\]" "$out/game.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/game.log" | head; exit 1; fi
echo "PASS: the colour remover's projectiles flew and exploded and a cluster fell in the window"
