#!/usr/bin/env bash
# An escort level in a real SDL window on a virtual X display, played as a person plays it: the
# test starts the game at the first escort level (seeded), waits until the level waits for the
# player, presses and holds the finger on the escort object's cell so the aim points at it, and
# checks that the escort object is greyed out while aimed at (its pixels change, the aim line is
# drawn up to it and the board's upper rows above it do not change); then lets go and checks that
# the shot opened a way and the object flew off its cell. Pictures: village.png (the main screen it
# starts from), standing.png, ghost.png, flown.png.
#   escort_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
# The stored progress starts the main sequence at its tenth level, the first escort level.
"$game" --data-dir "$out/data" --size 540x960 --seed 7 --player-level 9 --audio silent $popups_off >"$out/game.log" 2>&1 &
game_pid=$!
# From level 4 on the start-up goes to the metagame: the Village's play button opens the pregame
# screen, whose play button starts the level.
ready="Metagame state: ChapterState"
settle village 60 2
measure_window
click 540 730
sleep 3
click 540 590  # the pregame screen's play button (a character is chosen when it appears)
ready="scene loaded: bubbleshooter"
# The board must stand still; the level character at the bottom keeps moving.
settle intro 240 4 85
# The intro flies the escort object in after a pause; the level then waits for the player.
sleep 5
settle standing 60 3 85
measure_window
# The escort object's cell in a 540 x 960 frame of this board.
ex=$((ww * 294 / 540))
ey=$((wh * 571 / 960))
r=$((ww * 22 / 540))
xdotool mousemove $((wx + ex)) $((wy + ey - 60))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((wx + ex)) $((wy + ey - 60 + step * 10))
  sleep 0.1
done
sleep 1
"$probe" capture "$title" "$out/ghost.png"
read -r inside _ < <("$probe" diff "$out/standing.png" "$out/ghost.png" $((ex - r)) $((ey - r)) $((ex + r)) $((ey + r)) | awk '{print $2, $4}')
# Elsewhere on the board: the rows above the escort object's cell, which the aim line (drawn from
# the launcher below up to the cell) never reaches, and only the board's upper 40 %: the rows around
# the aim carry the aim preview's highlights on the cells the shot would land in and pop.
top=$((ey - r)); [ "$top" -gt $((wh * 40 / 100)) ] && top=$((wh * 40 / 100))
read -r outside _ < <("$probe" diff "$out/standing.png" "$out/ghost.png" 0 0 "$ww" "$top" | awk '{print $2, $4}')
# The aim line: between the launcher and the cell, in a band around the straight path up to it.
read -r line _ < <("$probe" diff "$out/standing.png" "$out/ghost.png" $((ex - 4 * r)) $((ey + r)) $((ex + 2 * r)) $((wh * 72 / 100)) | awk '{print $2, $4}')
echo "aimed at the escort object: $inside pixels changed on it, $outside above it, $line along the aim line"
if [ "$inside" -lt $((r * r)) ]; then echo "FAIL: the escort object was not greyed out while aimed at"; exit 1; fi
if [ "$outside" -gt $((r * r)) ]; then echo "FAIL: aiming changed the picture away from the escort object"; exit 1; fi
if [ "$line" -lt $((r * r)) ]; then echo "FAIL: no aim line was drawn from the launcher to the aimed cell"; exit 1; fi
xdotool mouseup 1
sleep 6
"$probe" capture "$title" "$out/flown.png"
read -r inside outside < <("$probe" diff "$out/ghost.png" "$out/flown.png" $((ex - r)) $((ey - r)) $((ex + r)) $((ey + r)) | awk '{print $2, $4}')
echo "after the shot: $inside pixels changed on the escort object's old cell"
if [ "$inside" -lt $((r * r)) ]; then echo "FAIL: the escort object did not leave its cell"; exit 1; fi
close_window
if grep -q "\[error\].*Escort\|No Mesh Renderers" "$out/game.log"; then echo "FAIL: the escort views logged errors"; grep "\[error\]" "$out/game.log" | head; exit 1; fi
echo "PASS: the escort object greyed out while aimed at and flew off after the shot"
