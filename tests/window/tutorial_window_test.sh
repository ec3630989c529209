#!/usr/bin/env bash
# A new player's first level in a real window, with an empty data folder (the start-up popups
# answered by their steps being off): after the intro the level darkens and the aiming dialog
# shows; a tap anywhere closes it and the aiming popup shows its picture; its button closes it and
# the level is played. The grabs stay in OUTDIR (dialog, popup, level).
#   tutorial_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"

"$game" --data-dir "$out/data" --size 540x960 --seed 3 --audio silent $agegate_off >"$out/game.log" 2>&1 &
game_pid=$!
ready="scene loaded: bubbleshooter"
# The character beside the launcher keeps moving, so only the upper 70 per cent must settle.
settle dialog 240 4 70
measure_window
click 540 1500  # anywhere: the dialog closes at the next touch
sleep 2
settle popup 80 3 70
expect_change "dialog to popup" dialog popup 100 500 980 1400
click 540 430  # the popup's button
sleep 2
settle level 80 3 70
expect_change "popup to the level" popup level 100 500 980 1400
echo "PASS: dialog, popup and level shown in turn"
