#!/usr/bin/env bash
# The Village's return sequence in a real SDL window on a virtual X display, as a player sees it
# after a level: the simulated player (--autoplay-levels 2, seeded) plays level 5 and the game comes
# back to the Village. After a win the star chest counts up to the new star total and the play
# button bumps from "Level 5" to "Level 6"; only after the chain has given input back does the
# play button's tap open the pregame screen again. After a loss the button keeps "Level 5".
# The grabs of the way back are compared with fresh starts at level 4 and 5 (start5.png, start6.png).
# Pictures: start5.png, start6.png, win-before.png / win-after.png (the first grab of the Village
# back after the win, still showing Level 5, and the last grab), loss.png (the last grab of the way
# back after the loss).
#   return_sequence_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
pregame="Pregame: a life is spent; the level loads"
# grab_back NAME: grabs the window from the level on until the second pregame screen, keeping the
# grabs taken while the metagame scene is back.
grab_back() {
  local i
  for i in $(seq 20000); do
    alive
    [ "$(lines "$pregame")" -ge 2 ] && break
    "$probe" capture "$title" "$out/$1-$(printf %05d "$i").png" 2>/dev/null || continue
    if [ "$(lines "$pregame")" -ge 2 ] || [ "$(lines "scene loaded: metagame")" -lt 2 ]; then rm -f "$out/$1-$(printf %05d "$i").png"; fi
  done
}
# fresh LEVEL NAME: the main screen of a fresh start at that player level, kept as NAME.png.
fresh() {
  mkdir -p "$out/fresh$1"
  "$game" --data-dir "$out/fresh$1" --size 540x960 --seed 3 --player-level "$1" --audio silent $popups_off >"$out/game.log" 2>&1 &
  game_pid=$!
  ready="Return sequence: finished"
  settle "$2" 60 2
  measure_window
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  mv "$out/game.log" "$out/$2.log"
}
# play SEED NAME: plays level 5 with the simulated player and grabs the way back as NAME-*.png.
play() {
  "$game" --data-dir "$out/data$1" --size 540x960 --seed "$1" --player-level 4 --audio silent $popups_off \
    --level-tutorial off --autoplay-levels 2 >"$out/game.log" 2>&1 &
  game_pid=$!
  wait_for "scene loaded: bubbleshooter" 1 60
  measure_window
  grab_back "$2"
  wait_for "autoplay: level 1 " 1 60
  awk -v p="$pregame" '{ print } index($0, p) { if (++n == 2) exit }' "$out/game.log" >"$out/$2.log"
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
# button FILE: 5 or 6 when the play button (canvas 280..800 x 640..820) is the one of the fresh
# start showing that number, else "?".
button() {
  if [ "$(inside "$(changed "$out/start5.png" "$1" 280 640 800 820)")" -lt 50 ]; then echo 5
  elif [ "$(inside "$(changed "$out/start6.png" "$1" 280 640 800 820)")" -lt 50 ]; then echo 6
  else echo "?"; fi
}

fresh 4 start5
fresh 5 start6
[ "$(inside "$(changed "$out/start5.png" "$out/start6.png" 280 640 800 820)")" -gt 50 ] ||
  { echo "FAIL: the fresh starts at levels 4 and 5 show the same play button"; exit 1; }

# The win (seed 3 wins level 5).
play 3 win
grep -q "autoplay: level 1 won" "$out/win.log" || { echo "FAIL: the level was not won"; grep autoplay "$out/game.log"; exit 1; }
grabs=("$out"/win-*.png)
[ -e "${grabs[0]}" ] || { echo "FAIL: the window was never grabbed after the win"; exit 1; }
sequence=""
before=""
for f in "${grabs[@]}"; do
  b=$(button "$f")
  sequence+=$b
  # The first grab of the Village back with the old number: the chain has not bumped it yet.
  if [ "$b" = 5 ] && [ -z "$before" ]; then before=$f; fi
done
echo "play button over the grabs after the win: $sequence"
[[ "$sequence" == *5*6* ]] || { echo "FAIL: the play button did not go from Level 5 to Level 6 on screen"; exit 1; }
[[ "$sequence" != *6*5* ]] || { echo "FAIL: the play button went back to Level 5"; exit 1; }
cp "$before" "$out/win-before.png"
cp "${grabs[-1]}" "$out/win-after.png"
# The star chest (canvas 240..840 x 1000..1100) counted up while the chain ran.
stars=$(inside "$(changed "$out/win-before.png" "$out/win-after.png" 240 1000 840 1100)")
echo "star chest: $stars pixels changed between the first grab showing Level 5 and the last grab"
[ "$stars" -gt 0 ] || { echo "FAIL: the star chest did not count up"; exit 1; }
rm -f "$out"/win-0*.png
for state in ReturnSequenceEntryState StarChestUpdateState UpdateLevelButtonState ResetLevelResultState ReturnSequenceExitState; do
  [ "$(grep -c "Return sequence: $state" "$out/win.log")" -ge 1 ] || { echo "FAIL: no $state after the win"; exit 1; }
done
# The chain gave input back (counters at 0) before the play button's tap opened the pregame screen.
last=$(grep -n "Return sequence: finished; input locks ui 0, gestures 0" "$out/win.log" | tail -1 | cut -d: -f1)
tap=$(grep -n "$pregame" "$out/win.log" | tail -1 | cut -d: -f1)
[ -n "$last" ] && [ -n "$tap" ] && [ "$last" -lt "$tap" ] ||
  { echo "FAIL: the pregame screen opened before the return sequence gave input back"; exit 1; }

# The loss (seed 7 loses level 5): the lose chain, nothing bumps.
play 7 loss
grep -q "autoplay: level 1 lost" "$out/loss.log" || { echo "FAIL: the level was not lost"; grep autoplay "$out/game.log"; exit 1; }
grabs=("$out"/loss-*.png)
[ -e "${grabs[0]}" ] || { echo "FAIL: the window was never grabbed after the loss"; exit 1; }
sequence=""
for f in "${grabs[@]}"; do sequence+=$(button "$f"); done
echo "play button over the grabs after the loss: $sequence"
[[ "$sequence" != *6* ]] || { echo "FAIL: the play button bumped after a loss"; exit 1; }
[[ "$sequence" == *5* ]] || { echo "FAIL: the play button never showed Level 5 after the loss"; exit 1; }
cp "${grabs[-1]}" "$out/loss.png"
rm -f "$out"/loss-0*.png
grep -q "Return sequence: UpdateLevelButtonState" "$out/loss.log" && { echo "FAIL: the lose chain ran the button state"; exit 1; }
for log in win loss; do
  if grep -q "\[error\]" "$out/$log.log"; then echo "FAIL: the game logged errors ($log)"; grep "\[error\]" "$out/$log.log" | head; exit 1; fi
done
echo "PASS: after a win the star chest counts up and the play button bumps to the next level before input comes back; after a loss nothing bumps"
