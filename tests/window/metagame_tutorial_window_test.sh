#!/usr/bin/env bash
# The metagame tutorial as a new player meets it, in a real window on a virtual X display:
#   1. --player-level 5 (below the events' unlock level, no dialog due): the Shop, Challenges and
#      Social buttons and a drag past half the screen leave the Village as it is (locked.png);
#   2. --player-level 3, the simulated player winning level 4 and answering the tutorial: the
#      welcome dialog closed by a tap, the level chest circled with nothing else to press, its
#      reward screen, the collection button and then the claim button circled, the claim screen,
#      the Village button and the play button circled, the pregame's play button the only one to
#      press, and level 5 opening with no input request held (step_N_WHAT.png, WHAT the last step
#      shown then; level5.png);
#   3. headless, --player-level 14: the full-unlock dialog on the first metagame load of the run
#      only, not after the level played from there.
#   metagame_tutorial_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"

# 1. The locked main screen, by mouse.
"$game" --data-dir "$out/data1" --size 540x960 --seed 3 --player-level 5 --audio silent $agegate_off,$lessons_off \
  >"$out/game.log" 2>&1 &
game_pid=$!
ready="Metagame state: ChapterState"
settle locked 60 2
measure_window
states_before=$(lines "Metagame state:")
panel="0 250 1080 1750"
for x in 108 756 972; do  # the Shop, Challenges and Social buttons
  click "$x" 100
  sleep 1
done
xdotool mousemove "$(sx 900)" "$(sy 1000)" mousedown 1
for i in $(seq 30); do
  xdotool mousemove "$(sx $((900 - 22 * i)))" "$(sy 1000)"
  sleep 0.03
done
xdotool mouseup 1
settle after_locked 20 2
states_after=$(lines "Metagame state:")
moved=$(inside "$(changed "$out/locked.png" "$out/after_locked.png" $panel)")
echo "locked panels: $((states_after - states_before)) state changes, $moved pixels of the panel area changed"
[ "$states_after" -eq "$states_before" ] || { grep "Metagame state:" "$out/game.log"; echo "FAIL: a locked panel was reached"; exit 1; }
[ "$moved" -lt 500 ] || { echo "FAIL: the strip left the Village"; exit 1; }
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

# 2. The new player's guided path after winning level 4.
"$game" --data-dir "$out/data2" --size 540x960 --seed 5 --player-level 3 --audio silent $agegate_off --autoplay-levels 2 \
  >"$out/game.log" 2>&1 &
game_pid=$!
grabbed=0
grabs=0
level5=0
for _ in $(seq 1500); do
  kill -0 "$game_pid" 2>/dev/null || break
  shown=$(lines "^metagame tutorial: .* shown")
  if [ "$shown" -gt "$grabbed" ]; then
    [ "$grabbed" -gt 0 ] || measure_window
    sleep 0.6  # the dialog's fade in
    grabbed=$shown
    # Named after the last step shown (lines may come faster than the grabs).
    step=$(grep "^metagame tutorial: .* shown" "$out/game.log" | tail -1 |
           sed -e 's/^metagame tutorial: dialog shown.*/dialog/' -e 's/^metagame tutorial: screen closed by.*/screen/' \
               -e 's/^metagame tutorial: circled \([^ ]*\) shown.*/\1/' | tr '/' '_')
    "$probe" capture "$title" "$out/step_${grabbed}_$step.png" && grabs=$((grabs + 1)) || true
  fi
  if [ "$level5" -eq 0 ] && [ "$(lines "Level to load: Level 5")" -gt 0 ] && [ "$(sed -n '/Level to load: Level 5/,$p' "$out/game.log" | grep -c "^tutorial: dialog shown")" -gt 0 ]; then
    sleep 0.6
    "$probe" capture "$title" "$out/level5.png"
    level5=1
  fi
  sleep 0.1
done
[ "$level5" -eq 1 ] || { echo "FAIL: level 5 never opened its lesson"; tail -30 "$out/game.log"; exit 1; }
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
log=$out/game.log
# The answers in order: each circled button with what else could be pressed then, each screen
# closed on the way, each dialog closed by a tap.
answers=$(sed -n -e 's/^metagame tutorial: circled \([^ ]*\) shown.*other buttons taking touches \([0-9]*\).*/circled \1 others \2/p' \
                 -e 's/^metagame tutorial: screen closed by \([^ ]*\) shown.*/closed \1/p' \
                 -e 's/^metagame tutorial: dialog "\([^"]*\)" closed with a tap/tapped \1/p' "$log")
expected="tapped Welcome to your village! Here you collect characters and rewards.
circled MetagameScreen/Strip/VillagePanel/LevelChest others 0
closed StandInScreen/Frame/Close
circled MetagameScreen/NavBar/Item1 others 0
circled MetagameScreen/Strip/MetagamePanel/Grulk/Claim others 0
closed StandInScreen/Frame/Close
circled MetagameScreen/NavBar/Item2 others 0
circled MetagameScreen/Strip/VillagePanel/Play others 0
circled PregameScreen/Frame/Play others 0"
if [ "$answers" != "$expected" ]; then
  echo "FAIL: the tutorial's steps were:"; echo "$answers"; exit 1
fi
# What each step led to, in order: the reward screen of the level chest, the claim, the pregame's
# life spent and level 5.
order=$(grep -n -e "Village: the level chest of level 5 is opened" -e "Collection: character 0 is claimed" \
                -e "Pregame: a life is spent" -e "Level to load: Level 5" "$log" | cut -d: -f2- | tr '\n' '|')
[ "$order" = "Village: the level chest of level 5 is opened|Collection: character 0 is claimed|Pregame: a life is spent; the level loads|Level to load: Level 5 (level_005) [Difficulty: Normal]|" ] ||
  { echo "FAIL: the steps led to: $order"; exit 1; }
first_level5=$(sed -n '/Level to load: Level 5/,$p' "$log" | grep -m1 "^tutorial: dialog shown")
echo "level 5: $first_level5"
[ "$first_level5" = "tutorial: dialog shown, input requests ui 0, gestures 0" ] ||
  { echo "FAIL: level 5 opened with input requests held"; exit 1; }
# One grab per poll that saw a new step: the nine answers and the dialogs before them give at least six.
echo "$grabs grabs of the steps"
[ "$grabs" -ge 6 ] || { echo "FAIL: only $grabs grabs of the steps"; exit 1; }

# 3. The full unlock, once per run: shown at the first metagame load, not after the level.
"$game" --headless --data-dir "$out/data3" --seed 3 --player-level 14 --audio silent --level-tutorial off \
  --autoplay-levels 2 >"$out/unlock.log" 2>&1 || { tail -20 "$out/unlock.log"; echo "FAIL: the level-14 run failed"; exit 1; }
loads=$(grep -c "^scene loaded: metagame" "$out/unlock.log" || true)
unlocks=$(grep -c "^Metagame state: MetaUnlockState" "$out/unlock.log" || true)
prepares=$(grep -c "^Metagame state: PrepareVillageState" "$out/unlock.log" || true)
echo "level 14: $loads metagame loads, $prepares Village preparations, $unlocks full-unlock dialog(s)"
[ "$prepares" -ge 2 ] && [ "$unlocks" -eq 1 ] || { echo "FAIL: the full-unlock dialog is not once per run"; exit 1; }
# It shows after the first preparation, before the second.
sed -n '/^Metagame state: PrepareVillageState/,$p' "$out/unlock.log" | sed -n '2,/^Metagame state: PrepareVillageState/p' |
  grep -q "^Metagame state: MetaUnlockState" || { echo "FAIL: the full-unlock dialog was not on the first load"; exit 1; }
echo "PASS: the locked panels, the guided path from the welcome dialog into level 5, and the full unlock once per run"
