#!/usr/bin/env bash
# The interface gallery in a real SDL window on a virtual X display, used as a person uses it:
# the test starts Xvfb on a free display number and the gallery in a 540x960 window (half the
# reference size, so every click lands through the canvas scaler), clicks the button, drags the
# slider, drags the list and turns the wheel over it, opens the widgets page, clicks a tab and the
# carousel's turn button and goes back, through the X server's XTEST input (xdotool), grabs the
# window from the X server after each step and checks that the picture changed where the click
# count, the slider, the list, the tab page and the carousel are drawn (and nowhere else where
# that matters), and that closing the window ends the run with exit code 0; then opens a 450x800
# window and switches a tab there.
#   ui_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
"$game" --ui-demo --size 540x960 --audio silent >"$out/game.log" 2>&1 &
game_pid=$!

# Each grab waits until the gallery is up and two grabs half a second apart agree.
ready="gallery ready"

settle before 120 1
measure_window

xdotool mousemove "$(sx 280)" "$(sy 1260)" click 1
settle clicked 120 1
d=$(changed "$out/before.png" "$out/clicked.png" 60 1120 1020 1190)
echo "click: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the click count did not change where it is drawn"; exit 1; }

xdotool mousemove "$(sx 120)" "$(sy 890)" mousedown 1
for x in 250 400 550 700; do xdotool mousemove "$(sx $x)" "$(sy 890)"; sleep 0.05; done
xdotool mouseup 1
settle slid 120 1
d=$(changed "$out/clicked.png" "$out/slid.png" 60 860 820 920)
echo "slider: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the slider did not move"; exit 1; }

xdotool mousemove "$(sx 540)" "$(sy 150)" mousedown 1
for y in 200 280 380 500; do xdotool mousemove "$(sx 540)" "$(sy $y)"; sleep 0.03; done
xdotool mouseup 1
settle scrolled 120 1
d=$(changed "$out/slid.png" "$out/scrolled.png" 60 60 1020 680)
echo "list: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the list did not scroll"; exit 1; }
[ "$(outside "$d")" -eq 0 ] || { echo "FAIL: the list drew outside its viewport"; exit 1; }

# The wheel over the list scrolls it on, inside its viewport.
xdotool mousemove "$(sx 540)" "$(sy 370)" click 5 click 5 click 5
settle wheeled 120 1
d=$(changed "$out/scrolled.png" "$out/wheeled.png" 60 60 1020 680)
echo "wheel: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the wheel did not scroll the list"; exit 1; }
[ "$(outside "$d")" -eq 0 ] || { echo "FAIL: the wheel changed something outside the list"; exit 1; }

# The widgets page: its third tab shows its own page, the carousel turns, Back returns.
xdotool mousemove "$(sx 930)" "$(sy 1860)" click 1
settle widgets 120 1
d=$(changed "$out/wheeled.png" "$out/widgets.png" 40 1100 1040 1660)
echo "widgets page: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the widgets page did not open"; exit 1; }
xdotool mousemove "$(sx 864)" "$(sy 1725)" click 1
settle tabbed 120 1
d=$(changed "$out/widgets.png" "$out/tabbed.png" 40 1100 1040 1660)
echo "tab: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the third tab did not show its page"; exit 1; }
d=$(changed "$out/widgets.png" "$out/tabbed.png" 190 420 890 1020)
[ "$(inside "$d")" -eq 0 ] || { echo "FAIL: a tab click changed the carousel"; exit 1; }
xdotool mousemove "$(sx 975)" "$(sy 720)" click 1
settle turned 120 1
d=$(changed "$out/tabbed.png" "$out/turned.png" 190 420 890 1020)
echo "carousel: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the carousel did not turn"; exit 1; }
xdotool mousemove "$(sx 170)" "$(sy 1845)" click 1
settle back 120 1
d=$(changed "$out/wheeled.png" "$out/back.png" 0 0 1080 1920)
echo "back: $d"
[ "$(inside "$d")" -eq 0 ] || { echo "FAIL: Back did not bring the gallery back as it was"; exit 1; }

close_window

# Another window size: clicks still land where things are drawn.
"$game" --ui-demo --size 450x800 --audio silent >"$out/game.log" 2>&1 &
game_pid=$!
settle small 120 1
measure_window
xdotool mousemove "$(sx 930)" "$(sy 1860)" click 1
settle small_widgets 120 1
xdotool mousemove "$(sx 532)" "$(sy 1725)" click 1
settle small_tabbed 120 1
d=$(changed "$out/small_widgets.png" "$out/small_tabbed.png" 40 1100 1040 1660)
echo "small window tab: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: in a 450x800 window the second tab did not show its page"; exit 1; }
close_window
echo "PASS"
