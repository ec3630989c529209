#!/usr/bin/env bash
# A new player's first start in a real window, with an empty data folder: the boot screen comes
# first (the build's version, then each start-up status with its percentage), then the age gate.
# Typing 2, 5, 0 keeps 25 (250 is refused), continue opens the legal notice, whose links hand
# their addresses to the system browser (a recording xdg-open here), whose accept button waits for
# the toggle, and accept lets the start-up finish into the first level, the player in the older
# age group. The next start with the same folder shows neither popup. A player under 13 reads the
# continue wording without a toggle and goes on with one tap, in the younger group. The grabs stay
# in OUTDIR (boot, agegate, age-2, age-25, age-250, legal, legal-on, level, young-legal).
#   first_start_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"

# The system browser is a recorder: each address it is handed becomes a line of opened.txt.
record_browser

# wait_for FILE TEXT [TRIES]: waits until FILE holds TEXT (tenths of a second), or fails.
wait_for() {
  for _ in $(seq "${3:-600}"); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended before \"$2\""; tail -30 "$out/game.log"; exit 1; }
    sleep 0.1
  done
  echo "FAIL: no \"$2\" in $1"
  tail -30 "$out/game.log"
  exit 1
}
# shot NAME: waits until the window stands still (three equal grabs) and keeps it as NAME.png.
shot() {
  ready="Client: v"
  settle "$1" 120 2
}
# The canvas's places of the age gate's keys and of the legal notice's buttons (1080 x 1920 units,
# origin lower left).
key_x() { if [ "$1" = 0 ]; then echo 540; else echo $((540 + (($1 - 1) % 3 - 1) * 240)); fi; }
key_y() { if [ "$1" = 0 ]; then echo 630; else echo $((1170 - ($1 - 1) / 3 * 180)); fi; }
press_digit() { click "$(key_x "$1")" "$(key_y "$1")"; sleep 0.4; }
age_field="290 1305 790 1455"
continue_at="540 400"
privacy_at="540 1100"; terms_at="540 950"; eula_at="540 800"
toggle_at="540 630"; accept_at="540 460"

"$game" --data-dir "$out/data" --size 540x960 --audio silent --seed 3 --trace "$out/trace.jsonl" >"$out/game.log" 2>&1 &
game_pid=$!
# The boot screen's first grab, as soon as its window shows the version.
for _ in $(seq 200); do
  grep -q "Client: v" "$out/game.log" && "$probe" capture "$title" "$out/boot.png" 2>/dev/null && break
  sleep 0.05
done
[ -f "$out/boot.png" ] || { echo "FAIL: no boot screen grab"; tail -20 "$out/game.log"; exit 1; }
# The start-up waits behind the age gate, so the window comes to rest with the keypad over the
# boot screen (the trace is written at the end of the run).
measure_window
ready="Legal notice: waiting for the player"
settle agegate 120 2
expect_change "boot screen to age gate" boot agegate 160 500 920 1260
# Continue is off while nothing is typed: a tap leaves the gate where it is.
click $continue_at
shot agegate-again
expect_same "continue with no age" agegate agegate-again 0 0 1080 1920

press_digit 2; shot age-2
press_digit 5; shot age-25
press_digit 0; shot age-250
expect_change "2 then 5" age-2 age-25 $age_field
expect_same "a 0 after 25 (250 is refused)" age-25 age-250 $age_field
click $continue_at
shot legal
expect_change "age gate to legal notice" age-250 legal 160 500 920 1260

# Each link hands its address to the system browser.
click $privacy_at; sleep 0.5
click $terms_at; sleep 0.5
click $eula_at
for _ in $(seq 50); do [ "$(wc -l <"$out/opened.txt" 2>/dev/null || echo 0)" -ge 3 ] && break; sleep 0.1; done
echo "opened:"; cat "$out/opened.txt" 2>/dev/null || true
[ "$(grep -c '^https://' "$out/opened.txt" 2>/dev/null || echo 0)" -eq 3 ] || { echo "FAIL: the three links did not reach the browser"; exit 1; }
[ "$(sort -u "$out/opened.txt" | wc -l)" -eq 3 ] || { echo "FAIL: the three links are not three addresses"; exit 1; }

# Accept waits for the toggle.
click $accept_at
sleep 1.5
if grep -q "scene loaded:" "$out/game.log"; then echo "FAIL: accept went on before the toggle was on"; exit 1; fi
click $toggle_at
shot legal-on
expect_change "the toggle" legal legal-on 140 575 920 685
click $accept_at
ready="scene loaded: bubbleshooter"
settle level 240 4 70
d=$(changed "$out/boot.png" "$out/level.png" 0 0 1080 1920)
echo "boot to level: $d"
[ "$(inside "$d")" -gt 100000 ] || { echo "FAIL: the first level does not differ from the boot screen"; exit 1; }
close_window

grep -q '"kind": "present", "name": "AgeVerification"' "$out/trace.jsonl" || { echo "FAIL: the age gate was not presented"; exit 1; }
grep -q '"kind": "present", "name": "LegalNotice"' "$out/trace.jsonl" || { echo "FAIL: the legal notice was not presented"; exit 1; }
grep -q "Client: v" "$out/game.log" || { echo "FAIL: no version line"; exit 1; }
grep -q "First login: sending the age group B" "$out/game.log" || { echo "FAIL: 25 did not put the player in group B"; exit 1; }
grep -q 'boot screen: "Done" 100 % ' "$out/game.log" || { echo "FAIL: the boot screen did not show the completion"; tail -30 "$out/game.log"; exit 1; }
grep -q '"kind": "present", "name": "Bootstrap"' "$out/trace.jsonl" || { echo "FAIL: the boot screen was not presented"; exit 1; }
# The percentages only rise, from the first shown to 100.
grep -o 'boot screen: "[^"]*" [0-9.]* % ' "$out/game.log" | awk '{print $(NF-1)}' >"$out/percentages"
sort -n -c "$out/percentages" || { echo "FAIL: the percentages do not rise"; cat "$out/percentages"; exit 1; }
mv "$out/game.log" "$out/game1.log"

# The next start, same folder: the boot screen and straight into the game, no popup.
"$game" --data-dir "$out/data" --size 540x960 --audio silent --seed 3 --trace "$out/trace2.jsonl" >"$out/game.log" 2>&1 &
game_pid=$!
wait_for "$out/game.log" "scene loaded:"
grep -q 'boot screen: "Done" 100 % ' "$out/game.log" || { echo "FAIL: the second start did not complete"; tail -30 "$out/game.log"; exit 1; }
close_window
grep -q '"kind": "present", "name": "Bootstrap"' "$out/trace2.jsonl" || { echo "FAIL: no trace of the second start"; exit 1; }
if grep -q '"name": "AgeVerification"\|"name": "LegalNotice"' "$out/trace2.jsonl"; then echo "FAIL: the next start showed a popup"; exit 1; fi
mv "$out/game.log" "$out/game2.log"

# A player under 13: the continue wording, no toggle, one tap on.
"$game" --data-dir "$out/young" --size 540x960 --audio silent --seed 3 --trace "$out/trace3.jsonl" >"$out/game.log" 2>&1 &
game_pid=$!
wait_for "$out/game.log" "Client: v"
sleep 1
measure_window
ready="Legal notice: waiting for the player"
settle young-agegate 120 2
press_digit 9
click $continue_at
shot young-legal
expect_change "age gate to legal notice" young-agegate young-legal 160 500 920 1260
d=$(changed "$out/legal.png" "$out/young-legal.png" 140 575 920 685)
echo "the toggle's row, older against younger: $d"
[ "$(inside "$d")" -gt 0 ] || { echo "FAIL: the younger player's notice shows the toggle"; exit 1; }
expect_change "the button's wording" legal young-legal 240 385 840 535
click $accept_at
wait_for "$out/game.log" "scene loaded:"
grep -q "First login: sending the age group A" "$out/game.log" || { echo "FAIL: 9 did not put the player in group A"; exit 1; }
close_window
echo "PASS: boot screen, age gate (25 kept from 2 5 0), legal notice (links opened, accept behind the toggle), first level; no popup the next start; under 13 the continue wording without a toggle"
