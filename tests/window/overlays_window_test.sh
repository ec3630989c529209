#!/usr/bin/env bash
# The demo's overlays page in a real SDL window on a virtual X display, used as a person uses it:
# the popup over a still switches the scene camera off while it is up and on when it is closed;
# the busy spinner comes and goes by itself; the lost connection turns into the information
# popup whose OK closes it; the question's "Yes" answers it; a toaster slides in at the top and
# leaves. Each step grabs the window from the X server and checks where the picture changed;
# the page's trace confirms what happened.
#   overlays_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_demo_page overlays

settle home 120 1
measure_window

# The popup over a still: its frame covers the middle; the scene camera is off while it is up.
click 540 1255
settle popup 120 1
expect_change "popup" home popup 140 700 940 1220
[ "$(traced '"kind":"camera","name":"SceneCamera","detail":"off"')" -eq 1 ] || { echo "FAIL: the scene camera stayed on"; exit 1; }
click 540 760
settle closed 120 1
expect_same "popup closed" home closed 0 0 1080 1920
[ "$(traced '"detail":"on"')" -eq 1 ] || { echo "FAIL: the scene camera did not come back"; exit 1; }

# The spinner: up for two seconds, then gone by itself.
click 540 1075
sleep 0.6
"$probe" capture "$title" "$out/spinner.png"
expect_change "spinner" home spinner 450 870 630 1050
sleep 2.5
settle spinner_gone 120 1
expect_same "spinner gone" home spinner_gone 0 400 1080 1920

# The lost connection: the waiting overlay, then the information popup; OK closes it.
click 540 895
sleep 2.5
settle offline 120 1
expect_change "information popup" home offline 100 640 980 1280
click 540 745
settle online 120 1
expect_same "information popup closed" home online 0 400 1080 1920
expect_change "status says it closed" home online 40 200 1040 320

# The question: "Yes" closes it and the home screen shows the answer.
click 540 715
settle question 120 1
expect_change "question" home question 100 640 980 1280
click 330 745
settle answered 120 1
expect_same "question closed" home answered 0 400 1080 1920
grep -q '"name":"GenericConfirmationPopup/Frame/Accept"' "$out/trace.jsonl" || { echo "FAIL: Yes was not clicked"; exit 1; }

# Toasters: two, one after the other, at the top; then none.
click 540 535
sleep 0.7
"$probe" capture "$title" "$out/toaster.png"
expect_change "toaster" answered toaster 60 1520 1020 1670
sleep 5
settle toasters_gone 120 1
expect_same "toasters gone" answered toasters_gone 0 1400 1080 1920
[ "$(traced '"kind":"toaster","name":"shown"')" -eq 2 ] || { echo "FAIL: the two toasters were not both shown"; exit 1; }

[ "$(traced '"kind":"refused"')" -eq 0 ] || { echo "FAIL: a request was refused"; exit 1; }
close_window
echo "PASS"
