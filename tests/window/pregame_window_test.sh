#!/usr/bin/env bash
# Spending a life to play, in a real SDL window on a virtual X display, as a player would:
#   1. --player-level 4: the Village's play button opens the pregame screen (pregame.png: "Level 5",
#      the game mode's text and icon, the chosen stand-in character); its play button spends a
#      life and opens the level (level.png).
#   2. the same player after five lives spent (five levels started and left, the game started
#      again on the same data each time): the play button opens the out-of-lives popup with the
#      refill price and "+5" (outoflives.png); refilling with coins closes it onto the pregame
#      screen (refilled.png).
#   3. --player-level 24: the main screen asks for a rating (rating.png); its rate button hands the
#      store address to the URL opener.
#   pregame_window_test.sh GAME PROBE OUTDIR (ctest: pregame_and_lives_in_a_real_window)
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start() {  # start ARGS...: the game on the shared data folder, its log in $out/game.log
  "$game" --data-dir "$out/data" --size 540x960 --seed 3 --audio silent $popups_off "$@" >"$out/game.log" 2>&1 &
  game_pid=$!
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  mv "$out/game.log" "$out/$1.log"
}
ready="Metagame state: ChapterState"

# play_one NAME [GAME ARGS...]: from the main screen through the pregame screen into a level, which
# is left at once (the life is spent when the level loads); the pictures are named after NAME.
play_one() {
  local name=$1
  shift
  start "$@"
  settle "main-$name" 120 2
  measure_window
  click 540 730  # the Village's play button
  wait_for "Metagame state: UIState" 1 30
  sleep 1.5
  "$probe" capture "$title" "$out/pregame-$name.png"
  click 540 590  # the pregame screen's play button
  wait_for "scene loaded: bubbleshooter" 1 60
  sleep 3
  "$probe" capture "$title" "$out/level-$name.png"
  grep -q "Pregame: a life is spent; the level loads" "$out/game.log" || { echo "FAIL: no life was spent"; exit 1; }
  stop "play-$name"
}

# 1. The main screen, the pregame screen and the level; then four more lives are spent the same way.
play_one 1 --player-level 4
for n in 2 3 4 5; do play_one "$n"; done

# 2. No life is left: the Village's play button opens the out-of-lives popup. Without enough coins
# the refill opens the shop popup (shop.png); with coins bought in the desktop store it refills and
# goes on to the pregame screen (refilled.png).
start
settle main-nolives 120 2
measure_window
click 540 730
wait_for "Metagame state: UIState" 1 30
sleep 1.5
"$probe" capture "$title" "$out/outoflives.png"
click 540 800  # the refill button
sleep 4
"$probe" capture "$title" "$out/shop.png"
stop shop
"$game" --data-dir "$out/data" --headless --audio silent $popups_off --buy coins_medium --iap-decision approve >"$out/buy.log" 2>&1 \
  || { echo "FAIL: the coins could not be bought"; tail -20 "$out/buy.log"; exit 1; }
start
settle main-coins 120 2
measure_window
click 540 730
wait_for "Metagame state: UIState" 1 30
sleep 1.5
"$probe" capture "$title" "$out/outoflives-coins.png"
click 540 800
sleep 4
"$probe" capture "$title" "$out/refilled.png"
# The main screen's lives label behind the popups follows the refill ("Lives: 0" to "Lives: 5").
expect_change "the lives label after the refill" outoflives-coins refilled 40 1790 520 1910
stop refill

# 3. The rating request at level index 24.
rm -rf "$out/data"
ready="Metagame state: RateAppRequestState"
start --player-level 24
settle rating 120 2
measure_window
click 540 780  # rate
sleep 2
grep -q "Opening URL" "$out/game.log" || { echo "FAIL: rating opened no store page"; exit 1; }
grep "Opening URL" "$out/game.log" | head -1
click 540 610  # close
wait_for "Metagame state: ChapterState" 1 30
sleep 2
"$probe" capture "$title" "$out/rated.png"
stop rating
grep -c "\[error\]" "$out"/*.log | grep -v ":0$" || true
echo "PASS: captured the pregame, out-of-lives and rating flows"
