#!/usr/bin/env bash
# The settings popup in a real SDL window on a virtual X display, used as a person would: the
# main screen's settings button opens it with the build line; the music toggle's text follows a
# tap at once (a fresh player's music is on, so the tap switches it off), and once switched off it
# still reads the same when the popup is opened again; the Facebook toggle fails to
# link (no provider here) and reads "Connect" again; the privacy link hands its address to the
# system browser; the credits button opens the credits over it. The player answers the first
# start's age gate (25) and legal notice first, so the account toggles are theirs to use.
# Pictures: main.png, settings.png, music_off.png, reopened.png, facebook.png, credits.png.
#   settings_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
record_browser
"$game" --data-dir "$out/data" --size 540x960 --seed 7 --player-level 4 --audio silent $metagame_off >"$out/game.log" 2>&1 &
game_pid=$!
ready="Legal notice: waiting for the player"
settle agegate 120 2
measure_window
click 540 1170; sleep 0.4  # 2
click 540 990; sleep 0.4   # 5
click 540 400              # continue
settle legal 40 2
click 540 630; sleep 0.4   # the accept toggle
click 540 460              # accept
ready="Metagame state: ChapterState"
settle main 120 2
grep -q "First login: sending the age group B" "$out/game.log" || { echo "FAIL: the age group B was not sent"; exit 1; }
frame="60 210 1020 1710"

click 520 1845  # the HUD's settings button
settle settings 20 2
expect_change "the settings popup opened" main settings $frame
music="608 1430 970 1540"
click 789 1485  # the music toggle
settle music_off 20 2
expect_change "the music toggle's text" settings music_off $music
expect_same "the other rows" settings music_off 608 1170 970 1410
click 540 310  # close
settle closed 20 2
click 520 1845
settle reopened 20 2
expect_same "music still off when reopened" music_off reopened $music
expect_change "not the text it had when on" settings reopened $music
click 789 1095  # the Facebook toggle: no provider, the link fails
"$probe" capture "$title" "$out/facebook_tapped.png"
settle facebook 20 2
expect_same "the Facebook row reads Connect again" reopened facebook 608 1040 970 1150
grep -q "Error logging player into facebook" "$out/game.log" || { echo "FAIL: no Facebook link was tried"; exit 1; }
click 335 670  # privacy policy
for _ in $(seq 20); do [ -s "$out/opened.txt" ] && break; sleep 0.2; done
echo "opened: $(cat "$out/opened.txt" 2>/dev/null)"
grep -q '^https://www.qbgame.org/' "$out/opened.txt" || { echo "FAIL: the privacy link did not reach the browser"; exit 1; }
click 735 810  # credits
settle credits 20 2
expect_change "the credits opened" facebook credits $frame
close_window
echo PASS
