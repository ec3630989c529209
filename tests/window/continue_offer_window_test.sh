#!/usr/bin/env bash
# The power-up purchase and the continue offer in a real SDL window on a virtual X display, played
# as a user would. A player past every tutorial lock (--player-level 48) who bought 3000 coins in
# the desktop store (3500 in all) starts level 49 from the Village:
#   1. taps ClearVisibleRack, of which a new player has none: its purchase popup (purchase.png, x3
#      for 1500 coins); buying closes it and the button shows the new count (bought.png);
#   2. shoots straight up until the launcher is empty: the continue offer with its price and "+5"
#      (offer.png); play on returns to the level with five more bubbles (continued.png);
#   3. runs out again: the second continue's offer (offer2.png, 1500 coins); play on with too few
#      coins (1100 left) opens the shop popup (shop.png); closing it and refusing the offer opens
#      the retry popup (retry.png), whose "Back to map" loads the metagame.
#   4. a new player at level 6, a level against the clock: when its time is up the time-up popup
#      opens the offer for fifteen more seconds (timeup.png).
# This depends on level 49 being lost by shots straight up (seed 3) and on level 6 being timed.
#   continue_offer_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
grab() { "$probe" capture "$title" "$out/$1.png"; }
# shoot_until TEXT N: shoots until the log holds N lines with TEXT.
shoot_until() {
  for _ in $(seq 90); do
    [ "$(lines "$1")" -ge "$2" ] && return 0
    alive
    grep -q "LevelResultPopup shown" "$out/game.log" && { echo "FAIL: the level was won, not lost"; exit 1; }
    shoot
    sleep 1.2
  done
  wait_for "$1" "$2" 30
}

"$game" --data-dir "$out/data" --headless --audio silent --player-level 48 $popups_off --buy coins_large --iap-decision approve \
  >"$out/buy.log" 2>&1 || { echo "FAIL: the coins could not be bought"; tail -20 "$out/buy.log"; exit 1; }
play_from_village

# 1. The power-up purchase.
click 335 95  # the ClearVisibleRack button
wait_for "Power-up purchase (ClearVisibleRack): buypowerupitems_ClearVisibleRack, x3 for 1500 coins" 1 20
sleep 1.5
grab purchase
click 540 535  # buy
wait_for "Power-up purchase: buypowerupitems_ClearVisibleRack bought" 1 30
sleep 2
grab bought
if cmp -s "$out/purchase.png" "$out/bought.png"; then echo "FAIL: bought.png shows the purchase popup as it was"; exit 1; fi

# 2. The first continue.
shoot_until "Continue offer (ExtraBubbles): continue_bubbles_1 for 900 coins, +5" 1
sleep 2
grab offer
click 540 515  # play on
wait_for "Continue offer: back to the level with +5 bubbles" 1 30
sleep 2
grab continued

# 3. The second continue, too dear now; then the refusal.
shoot_until "Continue offer (ExtraBubbles): continue_bubbles_2 for 1500 coins, +5" 1
sleep 2
grab offer2
click 540 515  # play on
wait_for "Player has insufficient currency" 1 20
sleep 2
grab shop
click 540 410  # the shop popup's close button
sleep 2
click 695 375  # No thanks
sleep 2
grab retry
if cmp -s "$out/offer2.png" "$out/retry.png"; then echo "FAIL: retry.png shows the offer as it was"; exit 1; fi
[ "$(lines "scene loaded: metagame")" -eq 1 ] || { echo "FAIL: the metagame loaded before the retry popup's answer"; exit 1; }
click 330 745  # Back to map
wait_for "scene loaded: metagame" 2 60
[ "$(lines "Continue offer: back to the level")" -eq 1 ] || { echo "FAIL: the level was continued more than once"; exit 1; }
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
mv "$out/game.log" "$out/bubbles.log"

# 4. Time up: the offer sells seconds.
rm -rf "$out/data"
"$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level 5 --audio silent $popups_off >"$out/game.log" 2>&1 &
game_pid=$!
ready="Metagame state: ChapterState"
settle meta-timed 60 2
measure_window
click 540 730  # the Village's play button
sleep 3
click 540 590  # the pregame screen's play button
wait_for "scene loaded: bubbleshooter" 1 60
sleep 8  # the intro and the HUD
# The clock runs from the first shot on; the shots go on until the offer is up.
shoot_until "Continue offer (TimeExtender): continue_time_1 for 900 coins, +15" 1
sleep 2
grab timeup
click 695 375  # No thanks
sleep 2
grab timeup-retry
if cmp -s "$out/timeup.png" "$out/timeup-retry.png"; then echo "FAIL: the refusal left the offer as it was"; exit 1; fi
grep "\[error\]" "$out/bubbles.log" "$out/game.log" | sort | uniq -c | head -5 || true
echo "PASS: the power-up purchase, a continue with five more bubbles, the shop for too few coins, the retry popup and the time-up offer"
