#!/usr/bin/env bash
# Play from the metagame's main screen and back, in a real SDL window on a virtual X display: the
# simulated player (--autoplay-levels, seeded to win) taps the Village's play button and then the
# pregame screen's with the game's own scripted finger, the level scene loads and the player wins
# it; the game then comes back to the main screen on the Village, one level further. The test
# grabs the window through the X server as fast as it can while the main screen is back (until the
# play buttons' next taps have spent the next life) and compares the grabs with the main screen of a fresh start one
# level further (--player-level 5): one of them is the same picture, HUD, navigation bar and the
# play button's "Level 6" included. Pictures: expected.png (the fresh start), level.png (the
# level being played), back.png (the main screen after the win).
#   metagame_play_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
# grab_back NAME: grabs the window as NAME-i.png, one grab after the other, from now until the
# second level's life is spent (the play buttons' next taps), keeping only the grabs
# taken once the metagame scene has loaded again (the main screen shows only after that).
pregame="Pregame: a life is spent; the level loads"
grab_back() {
  local i
  for i in $(seq 20000); do
    alive
    [ "$(lines "$pregame")" -ge 2 ] && break
    "$probe" capture "$title" "$out/$1-$i.png" 2>/dev/null || continue
    if [ "$(lines "$pregame")" -ge 2 ] || [ "$(lines "scene loaded: metagame")" -lt 2 ]; then rm -f "$out/$1-$i.png"; fi
  done
}

# The main screen of a player whose next level is 6, as a fresh start shows it; only its picture
# is needed, so the run is ended rather than closed.
mkdir -p "$out/fresh"
"$game" --data-dir "$out/fresh" --size 540x960 --seed 3 --player-level 5 --audio silent $popups_off >"$out/game.log" 2>&1 &
game_pid=$!
ready="Metagame state: ChapterState"
settle expected 60 2
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
mv "$out/game.log" "$out/fresh.log"

# Two levels are asked for, so that the game goes on through the main screen after the first
# win (with one the run ends as soon as the first level has gone).
"$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level 4 --audio silent $popups_off --level-tutorial off --autoplay-levels 2 \
  >"$out/game.log" 2>&1 &
game_pid=$!
wait_for "scene loaded: bubbleshooter" 1 60
measure_window
sleep 3
"$probe" capture "$title" "$out/level.png"
# The main screen may be up for a moment only (the simulated player taps its play button at
# once, and the level's result may be printed only after that): the grabs run from the level on.
grab_back back
wait_for "autoplay: level 1 " 1 60
grep -q "autoplay: level 1 won" "$out/game.log" || { echo "FAIL: the level was not won"; grep autoplay "$out/game.log"; exit 1; }
# What the game logged up to the second life spent: the first level, its win and the way back
# (the second level, which the simulated player starts next, is not this test's).
awk -v p="$pregame" '{ print } index($0, p) { if (++n == 2) exit }' "$out/game.log" >"$out/played.log"
# Of the grabs after the level (the loading screen, the main screen, the pregame screen coming
# in), the one closest to the fresh start; the play button is canvas 280..800 x 640..820.
best=""
for f in "$out"/back-*.png; do
  [ -e "$f" ] || continue
  read -r l r < <(changed "$out/expected.png" "$f" 280 640 800 820 | awk '{print $2, $4}')
  if [ -z "$best" ] || [ $((l + r)) -lt "$best" ]; then best=$((l + r)); label=$l; rest=$r; cp "$f" "$out/back.png"; fi
done
[ -n "$best" ] || { echo "FAIL: the window was never grabbed after the win"; exit 1; }
rm -f "$out"/back-*.png
echo "back from the win: $label pixels of the play button and $rest elsewhere differ from the fresh start one level further"
[ "$rest" -lt 500 ] || { echo "FAIL: the game did not come back to the main screen on the Village"; exit 1; }
[ "$label" -lt 50 ] || { echo "FAIL: the play button does not name the next level"; exit 1; }
level=$(inside "$(changed "$out/expected.png" "$out/level.png" 0 0 1080 1920)")
echo "the level: $level pixels differ from the main screen"
[ "$level" -gt 100000 ] || { echo "FAIL: the level did not show"; exit 1; }
if grep -q "\[error\]" "$out/played.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/played.log" | head; exit 1; fi
echo "PASS: the play button loads the level; after the win the main screen is back, on the Village, one level further"
