#!/usr/bin/env bash
# The demo's popups page in a real SDL window on a virtual X display, used as a person uses it:
# the error popup shows the common texts (or its own), its OK and its dimmed fill close it; the
# generic modal popup shows the unlocked item made for it and closes on the item's button; the
# rate-the-app prompt hands the store page to the system browser (a recorder here), stays up, and
# its close button brings the home screen back with the rated version. Each step grabs the window
# and checks where the picture changed; the page's trace confirms what happened.
#   popups_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"

record_browser

start_demo_page popups
settle home 120 1
measure_window

# The error popup with the default texts: its frame covers the middle; OK closes it.
click 540 1260
settle error_default 120 1
expect_change "error popup" home error_default 100 640 980 1280
click 540 745
settle error_closed 120 1
expect_same "error popup closed" home error_closed 0 0 1080 1580

# With texts of its own; the dimmed fill closes it.
click 540 1060
settle error_texts 120 1
expect_change "error popup with texts" error_default error_texts 100 640 980 1280
click 540 250
settle error_texts_closed 120 1
expect_same "error popup closed by its fill" home error_texts_closed 0 0 1080 1580

# The modal around the unlocked item; the item's own button closes it.
click 540 860
settle modal 120 1
expect_change "modal popup" home modal 90 410 990 1510
[ "$(traced '"name":"modal configured","detail":"UnlockedItem"')" -eq 1 ] || { echo "FAIL: the modal was not configured with its item"; exit 1; }
[ "$(traced '"name":"modal completed"')" -eq 1 ] || { echo "FAIL: the modal did not complete"; exit 1; }
click 540 570
settle modal_closed 120 1
expect_same "modal closed" home modal_closed 0 0 1080 1580

# The rating prompt: rate opens the store page and the prompt stays; close brings home back.
click 540 660
settle rating 120 1
expect_change "rating popup" home rating 100 510 980 1410
click 540 780
for _ in $(seq 50); do [ -s "$out/opened.txt" ] && break; sleep 0.1; done
echo "opened:"; cat "$out/opened.txt" 2>/dev/null || true
[ "$(grep -c '^market://details?id=' "$out/opened.txt" 2>/dev/null || echo 0)" -eq 1 ] || { echo "FAIL: the store page did not reach the browser"; exit 1; }
settle rated 120 1
expect_same "rating popup stays after rating" rating rated 100 510 980 1410
click 540 610
settle rating_closed 120 1
expect_change "status shows the rated version" home rating_closed 40 1590 1040 1700
[ "$(traced '"name":"rating closed","detail":"1700000"')" -eq 1 ] || { echo "FAIL: the closed callback did not see the rated version"; exit 1; }

[ "$(traced '"kind":"refused"')" -eq 0 ] || { echo "FAIL: a request was refused"; exit 1; }
close_window
echo "PASS"
