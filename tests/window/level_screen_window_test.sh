#!/usr/bin/env bash
# The level screen in a real SDL window on a virtual X display, played as a user would: a player
# past every tutorial lock (--player-level 48) taps the Village's play button; in the level the
# HUD shows the power-up buttons and the pause button; a power-up tap loads the power-up, its close
# button takes it back; the pause button opens the pause panel, Continue closes it; Escape asks to
# quit, "Keep playing" goes on, Escape and "Quit" go back to the metagame (a new player whose age
# gate and legal notice are switched off); the pause panel's music toggle shows its off picture and
# then its on picture again. Pictures: level.png, powerup.png, pause.png, music_off.png,
# music_on.png, quit.png, back.png.
#   level_screen_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
grab() { "$probe" capture "$title" "$out/$1.png"; }
play_from_village --trace "$out/trace.jsonl"
click 86 95  # the first power-up button
sleep 1.5
grab powerup
click 488 95  # the loaded power-up's close button
sleep 3
click 980 100  # the pause button
sleep 1.5
grab pause
# The music toggle shows its off picture at once, and its on picture again at the next tap.
click 400 547
sleep 1
grab music_off
expect_change "music toggle off" pause music_off 270 480 530 615
click 400 547
sleep 1
grab music_on
expect_same "music toggle on again" pause music_on 270 480 530 615
click 540 931  # Continue
sleep 2.5
xdotool key Escape
sleep 1.5
grab quit
click 760 756  # Keep playing
sleep 2.5
xdotool key Escape
sleep 2.5
click 320 756  # Quit
wait_for "scene loaded: metagame" 2 60
ready="scene loaded: metagame"
settle back 60 2
for picture in powerup pause quit; do
  if cmp -s "$out/level.png" "$out/$picture.png"; then echo "FAIL: $picture.png shows the level as it was"; exit 1; fi
done
close_window
# The trace is written out when the game ends: every tap reached its button, and the quit
# confirmation came twice.
expect_traced() {
  [ "$(traced "$1")" -ge "$2" ] || { echo "FAIL: the trace has fewer than $2 lines with $1"; exit 1; }
}
expect_traced '"name": "BubbleshooterCanvas/PowerupSelection/PowerUp0"' 1
expect_traced '"name": "BubbleshooterCanvas/PowerUpActive/Close"' 1
expect_traced '"name": "BubbleshooterCanvas/PauseMenu/Pause"' 1
expect_traced '"name": "BubbleshooterCanvas/PauseMenu/PausePanel/Resume"' 1
expect_traced '"name": "QuitConfirm", "detail": "DidAppear"' 2
expect_traced '"name": "QuitConfirm", "detail": "DidDisappear"' 1
echo "PASS"
