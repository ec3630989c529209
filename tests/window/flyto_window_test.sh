#!/usr/bin/env bash
# The demo's fly-to page in a real SDL window on a virtual X display, used as a person uses it:
# "Grant" shows three icons (and prints the stored payloads), "Play" flies the coins into their
# counter, then the power-ups and the icons to the "Shop" button. The window is grabbed from the
# X server mid-flight and after the landing; the page's trace confirms the arrivals.
#   flyto_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_demo_page flyto

settle home 120 1
measure_window

click 324 560
settle granted 120 1
expect_change "three icons shown" home granted 200 1250 900 1450
grep -q "TransformDooberPayload->Amount: 3" "$out/game.log" || { echo "FAIL: the stored payloads were not printed"; exit 1; }

click 756 560
sleep 0.6
"$probe" capture "$title" "$out/coins_flying.png"
expect_change "coins in flight" granted coins_flying 240 700 840 1300
sleep 4
settle landed 200 2
expect_change "the counter counted" granted landed 60 1520 500 1680
[ "$(traced '"kind":"doober","name":"arrival"')" -eq 21 ] || { echo "FAIL: $(traced arrival) arrivals, expected 21"; exit 1; }
[ "$(traced '"kind":"doober","name":"complete"')" -eq 1 ] || { echo "FAIL: the sequence did not complete"; exit 1; }
close_window
echo "PASS"
