#!/usr/bin/env bash
# The board replay's bigger effects in a real SDL window on a virtual X display, read from the view
# trace the game writes as it plays and grabbed from the window in bursts when the trace names them.
# Under the virtual display a frame of this build takes a good part of a second and the window shows
# a frame or two behind the trace, so each burst runs on for some seconds.
#   remover: a player past level 16 (seeded) lets the simulated player play level 17, whose
#     launcher's second bubble is a colour remover. The trace must show the remover's projectiles
#     flying ("vfx" spawns of the trail pool) and then exploding (the impact pool's spawns), and a
#     cluster falling (bubble views entering "ColoredDropState"); the board must change between the
#     grabs of each burst. Pictures: trail_NN.png, drop_NN.png.
#   bomb: a player past every lock starts level 31 from the Village, arms the colour bomb from the
#     starting grants (the power-up bar's first button) and shoots straight up. The trace must show
#     the bomb's impact effect, the explosion's sound and the board's pre-chain step playing the
#     blast; the board must change between the grabs. Pictures: level.png, armed.png, blast_NN.png.
#   spawner: a player past level 17 (seeded) lets the simulated player play level 18, whose board
#     holds a spawner. The trace must show the board's spawner step playing, its sound and new bubble
#     views entering their idle state during it; the board must change between the grabs.
#     Pictures: board.png (after the first shots), spawn_NN.png.
#   clearrack: a player past level 30 who bought 3000 coins in the desktop store starts level 31
#     from the Village with the level tutorial off, buys the clear-rack power (the power-up bar's third button), arms it and
#     shoots straight up. The trace must show the power's view in the launcher, the pre-chain step
#     playing the clearing at the landing and many bubbles popping; the board must change between
#     the grabs. Pictures: level.png, bought.png, armed.png, clear_NN.png.
# In every mode the game must log no error.
#   board_replay_effects_window_test.sh GAME PROBE OUTDIR remover|bomb|spawner|clearrack
set -euo pipefail
game=$1
probe=$2
out=$3
mode=$4
source "$(dirname "$0")/xvfb_session.sh"
trace="$out/trace.jsonl"
# grabs PREFIX N: N grabs of the window about 0.15 s apart, PREFIX_01.png on.
grabs() {
  for k in $(seq -w 1 "$2"); do
    "$probe" capture "$title" "$out/$1_$k.png"
    sleep 0.15
  done
}
in_trace() { grep -q "$1" "$trace" 2>/dev/null; }
# most_change PREFIX: the most the board's part of the window (its upper 70 per cent) changed from
# one grab of the burst to the next. Needs measure_window.
most_change() {
  local prev="" most=0 d
  for f in "$out/$1"_*.png; do
    if [ -n "$prev" ]; then
      d=$("$probe" diff "$prev" "$f" 0 0 "$ww" $((wh * 70 / 100)) | awk '{print $2}')
      [ "$d" -gt "$most" ] && most=$d
    fi
    prev=$f
  done
  echo "$most"
}
no_errors() {
  if grep -q "\[error\]" "$out/game.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/game.log" | head; exit 1; fi
}

# count TEXT: the trace's lines holding TEXT.
count() { grep -c "$1" "$trace" || true; }

if [ "$mode" = clearrack ]; then
  "$game" --data-dir "$out/data" --headless --audio silent --player-level 48 $popups_off --buy coins_large --iap-decision approve \
    >"$out/buy.log" 2>&1 || { echo "FAIL: the coins could not be bought"; tail -20 "$out/buy.log"; exit 1; }
  # The bomb's level 31, with the level tutorial off: it hides no power-up button.
  village_player_level=30 play_from_village --level-tutorial off --trace "$trace"
  click 335 95  # the ClearVisibleRack button: none yet, so its purchase popup opens
  wait_for "Power-up purchase (ClearVisibleRack): buypowerupitems_ClearVisibleRack" 1 20
  sleep 1.5
  click 540 535  # buy
  wait_for "Power-up purchase: buypowerupitems_ClearVisibleRack bought" 1 30
  sleep 2
  "$probe" capture "$title" "$out/bought.png"
  click 335 95  # the same button now arms the power in the launcher
  sleep 2
  "$probe" capture "$title" "$out/armed.png"
  shoot
  grabs clear 20
  close_window
  # The game writes its trace in blocks: it is read once the game has ended.
  armed=$(count '"name": "ClearVisibleRackViewBehaviour"')
  [ "$armed" -ge 1 ] || { echo "FAIL: the clear-rack power did not come into the launcher"; exit 1; }
  steps=$(count '"name": "PreChainReaction", "event": "start"')
  # The pops from the first pre-chain step on: the shot is the level's first.
  popped=$(sed -n '/"name": "PreChainReaction", "event": "start"/,$p' "$trace" | grep -c '"state": "PopState"' || true)
  echo "trace: $armed clear-rack view lines, $steps pre-chain steps, $popped bubbles popped by the shot"
  [ "$steps" -ge 1 ] || { echo "FAIL: the pre-chain step did not play the clearing"; exit 1; }
  # The clearing takes every bubble on the screen, far more than a match or a bomb's ring.
  [ "$popped" -ge 15 ] || { echo "FAIL: the clear-rack power popped only $popped bubbles"; exit 1; }
  clearing=$(most_change clear)
  echo "board pixels changed from one grab to the next: up to $clearing"
  [ "$clearing" -gt $(( 4 * (ww / 11) * (ww / 11) )) ] || { echo "FAIL: the board did not change under the clearing"; exit 1; }
  no_errors
  echo "PASS: the clear-rack power cleared the board at its landing in the window"
  exit 0
fi

if [ "$mode" = spawner ]; then
  "$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level 17 --audio silent $popups_off --level-tutorial off \
    --autoplay-levels 1 --trace "$trace" --frames 3000 >"$out/game.log" 2>&1 &
  game_pid=$!
  wait_for "scene loaded: bubbleshooter" 1 120
  measure_window
  board_seen=""
  for _ in $(seq 2400); do
    kill -0 "$game_pid" 2>/dev/null || break
    # The board as the first shots leave it (at the scene's load the window still shows the loading screen).
    if [ -z "$board_seen" ] && in_trace '"name": "group", "event": "start"'; then
      board_seen=1
      "$probe" capture "$title" "$out/board.png"
    fi
    in_trace '"name": "Spawner", "event": "start"' && break
    sleep 0.05
  done
  in_trace '"name": "Spawner", "event": "start"' || { echo "FAIL: the spawner step never played"; tail -20 "$out/game.log"; exit 1; }
  grabs spawn 16
  close_window
  # The lines from each spawner step's start to its finish: the bubbles the steps made and their sounds.
  during=$(sed -n '/"name": "Spawner", "event": "start"/,/"name": "Spawner", "event": "finish"/p' "$trace")
  grep -q '"name": "Spawner", "event": "finish"' <<<"$during" || { echo "FAIL: the spawner step did not finish"; exit 1; }
  made=$(grep -c '"state": "IdleState", "cell"' <<<"$during" || true)
  sounds=$(grep -c '"id": "fx_spawner_spawn_bubbles"' <<<"$during" || true)
  echo "trace: the spawner steps made $made bubble views, with $sounds spawner sounds"
  [ "$made" -ge 1 ] || { echo "FAIL: no bubble appeared during the spawner step"; exit 1; }
  [ "$sounds" -ge 1 ] || { echo "FAIL: the spawner step played no sound"; exit 1; }
  spawning=$(most_change spawn)
  echo "board pixels changed from one grab to the next: up to $spawning"
  [ "$spawning" -gt $(( (ww / 11) * (ww / 11) / 4 )) ] || { echo "FAIL: the board did not change around the spawn"; exit 1; }
  no_errors
  echo "PASS: the spawner's bubbles appeared in the window"
  exit 0
fi

if [ "$mode" = bomb ]; then
  # A player level the main funnel holds (past every lock): its next level exists.
  village_player_level=30 play_from_village --trace "$trace"
  # The power-up bar's first button: the colour bomb (two in the starting grants).
  click 75 96
  sleep 2
  "$probe" capture "$title" "$out/armed.png"
  shoot
  grabs blast 20
  close_window
  impacts=$(grep -c '"PowerUpColorBombImpactPool", "event": "spawn"' "$trace" || true)
  explosions=$(grep -c '"id": "fx_special_explosion"' "$trace" || true)
  steps=$(grep -c '"name": "PreChainReaction", "event": "start"' "$trace" || true)
  popped=$(grep -c '"state": "PopState"' "$trace" || true)
  echo "trace: $impacts bomb impacts, $explosions explosion sounds, $steps pre-chain steps, $popped bubbles popped"
  [ "$impacts" -ge 1 ] || { echo "FAIL: the colour bomb's impact did not show"; exit 1; }
  [ "$explosions" -ge 1 ] || { echo "FAIL: no explosion sound"; exit 1; }
  [ "$steps" -ge 1 ] || { echo "FAIL: the pre-chain step did not play the blast"; exit 1; }
  [ "$popped" -ge 3 ] || { echo "FAIL: the blast popped fewer than three bubbles"; exit 1; }
  blasting=$(most_change blast)
  echo "board pixels changed from one grab to the next: up to $blasting"
  [ "$blasting" -gt $(( (ww / 11) * (ww / 11) )) ] || { echo "FAIL: the board did not change under the blast"; exit 1; }
  no_errors
  echo "PASS: the colour bomb blew a hole in the board in the window"
  exit 0
fi

"$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level 16 --audio silent $popups_off --level-tutorial off \
  --autoplay-levels 1 --trace "$out/trace.jsonl" --frames 3000 >"$out/game.log" 2>&1 &
game_pid=$!
wait_for "scene loaded: bubbleshooter" 1 120
measure_window
"$probe" capture "$title" "$out/level.png"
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
flying=$(most_change trail)
falling=$(most_change drop)
echo "board pixels changed from one grab to the next: up to $flying around the projectiles, up to $falling around the fall"
cell=$(( (ww / 11) * (ww / 11) / 4 ))
[ "$flying" -gt "$cell" ] || { echo "FAIL: the board did not change while the projectiles flew"; exit 1; }
[ "$falling" -gt "$cell" ] || { echo "FAIL: the board did not change while the cluster fell"; exit 1; }
no_errors
echo "PASS: the colour remover's projectiles flew and exploded and a cluster fell in the window"
