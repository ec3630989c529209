#!/usr/bin/env bash
# The metagame's main screen in a real SDL window on a virtual X display, used as a person would:
# it opens on the Village; a slow drag moves the strip with the finger and, short of half the
# screen, snaps back; a drag past half the screen changes the panel; a quick flick the other way
# comes back; a navigation button moves to its panel; Escape returns to the Village and there opens
# the quit confirmation, whose quit button ends the game with exit code 0.
# Pictures: village.png, dragging.png, snapped.png, challenges.png, flicked.png, shop.png,
# escaped.png, quit.png.
#   metagame_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
"$game" --data-dir "$out/data" --size 540x960 --seed 7 --player-level 4 --audio silent $popups_off >"$out/game.log" 2>&1 &
game_pid=$!
ready="Metagame state: ChapterState"
settle village 60 2
measure_window
# The panel area between the HUD and the navigation bar (canvas units).
panel="0 250 1080 1750"
same_as() { changed "$1" "$2" $panel; }

# drag X0 X1 STEPS PAUSE [hold]: a horizontal drag at canvas height 1000.
drag() {
  local x0=$1 x1=$2 steps=$3 pause=$4 hold=${5:-}
  xdotool mousemove "$(sx "$x0")" "$(sy 1000)" mousedown 1
  for i in $(seq "$steps"); do
    xdotool mousemove "$(sx $((x0 + (x1 - x0) * i / steps)))" "$(sy 1000)"
    sleep "$pause"
  done
  [ -n "$hold" ] && return 0
  xdotool mouseup 1
}

# A slow drag of a third of the screen to the left: the strip follows, then snaps back.
drag 800 440 40 0.04 hold
sleep 0.6
"$probe" capture "$title" "$out/dragging.png"
xdotool mouseup 1
moved=$(inside "$(same_as "$out/village.png" "$out/dragging.png")")
echo "holding a third of the way: $moved pixels of the panel area moved"
[ "$moved" -gt 10000 ] || { echo "FAIL: the strip did not follow the finger"; exit 1; }
settle snapped 20 2
back=$(inside "$(same_as "$out/village.png" "$out/snapped.png")")
echo "let go short of half the screen: $back pixels differ from the Village"
[ "$back" -lt 500 ] || { echo "FAIL: the strip did not snap back to the Village"; exit 1; }

# A slow drag past half the screen: the next panel (Challenges).
drag 900 240 60 0.04
settle challenges 20 2
far=$(inside "$(same_as "$out/village.png" "$out/challenges.png")")
echo "past half the screen: $far pixels differ from the Village"
[ "$far" -gt 10000 ] || { echo "FAIL: the drag past half the screen did not change the panel"; exit 1; }

# A quick short flick to the right: back to the Village.
drag 400 560 2 0.01
settle flicked 20 2
flick=$(inside "$(same_as "$out/village.png" "$out/flicked.png")")
echo "a quick flick back: $flick pixels differ from the Village"
[ "$flick" -lt 500 ] || { echo "FAIL: the flick did not bring the Village back"; exit 1; }

# The Shop's navigation button (the first of five at the bottom).
click 108 100
settle shop 20 2
shop=$(inside "$(same_as "$out/village.png" "$out/shop.png")")
echo "the Shop button: $shop pixels differ from the Village"
[ "$shop" -gt 10000 ] || { echo "FAIL: the navigation button did not move to its panel"; exit 1; }

# Escape on the Shop returns to the Village, on the Village it asks whether to quit.
xdotool key Escape
settle escaped 20 2
esc=$(inside "$(same_as "$out/village.png" "$out/escaped.png")")
echo "Escape on the Shop: $esc pixels differ from the Village"
[ "$esc" -lt 500 ] || { echo "FAIL: Escape did not return to the Village"; exit 1; }
xdotool key Escape
settle quit 20 2
ask=$(inside "$(changed "$out/escaped.png" "$out/quit.png" 120 660 960 1260)")
echo "Escape on the Village: $ask pixels of the popup's frame changed"
[ "$ask" -gt 10000 ] || { echo "FAIL: Escape on the Village did not open the quit confirmation"; exit 1; }
click 320 755
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "FAIL: the quit button did not end the game"; exit 1; fi
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" -eq 0 ] || { echo "FAIL: the game ended with $code after quit"; tail -30 "$out/game.log"; exit 1; }
if grep -q "\[error\]" "$out/game.log"; then echo "FAIL: the game logged errors"; grep "\[error\]" "$out/game.log" | head; exit 1; fi
echo "PASS: the strip follows, snaps, changes panels; the buttons, Escape and the quit confirmation work"
