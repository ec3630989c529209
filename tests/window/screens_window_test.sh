#!/usr/bin/env bash
# The demo's screens page in a real SDL window on a virtual X display, used as a person uses it:
# clicks open a popup and a popup over it, Escape closes them one at a time, the question's "Yes"
# closes it and the home screen says so, and a quick double click on the guarded button counts
# once. Each step grabs the window from the X server and checks where the picture changed; the
# page's trace confirms what the navigator did.
#   screens_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_demo_page screens

settle home 120 1
measure_window

# The popup's frame covers the middle of the screen.
click 540 1480
settle popup 120 1
d=$(changed "$out/home.png" "$out/popup.png" 140 640 940 1280)
echo "popup: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: no popup appeared"; exit 1; }

# "Another popup" opens a second one over it: its title changes.
click 350 735
settle over 120 1
d=$(changed "$out/popup.png" "$out/over.png" 140 1100 940 1270)
echo "popup over popup: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the popup over the popup did not appear"; exit 1; }

xdotool key Escape
settle back1 120 1
d=$(changed "$out/popup.png" "$out/back1.png" 0 0 1080 1920)
echo "first Escape against the first popup: $d"
[ "$(inside "$d")" -eq 0 ] || { echo "FAIL: Escape did not close just the top popup"; exit 1; }

xdotool key Escape
settle back2 120 1
d=$(changed "$out/home.png" "$out/back2.png" 0 0 1080 1920)
echo "second Escape against home: $d"
[ "$(inside "$d")" -eq 0 ] || { echo "FAIL: the second Escape did not bring the home screen back"; exit 1; }

# The question: "Yes" closes it and the home screen shows the answer.
click 540 1320
settle question 120 1
click 350 735
settle answered 120 1
d=$(changed "$out/home.png" "$out/answered.png" 40 600 1040 760)
echo "answer: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the answer is not shown"; exit 1; }

# A quick double click on the guarded button counts once.
xdotool mousemove "$(sx 540)" "$(sy 1000)" click 1 click 1
settle guarded 120 1
n=$(traced '"name":"ScreensHome/Guarded"')
echo "guarded clicks traced: $n"
[ "$n" -eq 1 ] || { echo "FAIL: the guard let $n clicks through"; exit 1; }

[ "$(traced '"kind":"refused"')" -eq 0 ] || { echo "FAIL: a request was refused"; exit 1; }
close_window
echo "PASS"
