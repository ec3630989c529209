#!/usr/bin/env bash
# A new player's first levels in a real window on a virtual X display, from an empty data folder:
# the simulated player (--autoplay-levels, seed 5) takes the shots and the level tutorial's driver
# answers each lesson as a player does. The window is grabbed while each lesson dialog is up
# (dialog_N.png, N counting the dialogs), and once the metagame is back after level 4
# (metagame.png), where the run ends. The log is checked play by play (tests/apps/new_player_checks.sh): level 1
# lost and restarted, the won levels 1-3 opening the next level at once with its lesson (2: the
# bouncing lesson), level 4 leading to the metagame. Pictures: restart.png (level 1's dialog again
# after its loss), bounce.png (level 2's dialog), metagame.png.
#   new_player_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/../apps/new_player_checks.sh"

"$game" --data-dir "$out/data" --size 540x960 --seed 5 --audio silent $agegate_off --autoplay-levels 11 \
  >"$out/game.log" 2>&1 &
game_pid=$!
grabbed=0
metagame_grabbed=0
for _ in $(seq 6000); do
  kill -0 "$game_pid" 2>/dev/null || break
  shown=$(lines "tutorial: dialog shown")
  if [ "$shown" -gt "$grabbed" ]; then
    [ "$grabbed" -gt 0 ] || measure_window
    sleep 0.6  # the dialog's fade in
    grabbed=$shown
    "$probe" capture "$title" "$out/dialog_$grabbed.png" || true
  fi
  if [ "$(lines "Metagame state: ChapterState")" -gt 0 ]; then
    sleep 2
    "$probe" capture "$title" "$out/metagame.png"
    metagame_grabbed=1
    break
  fi
  sleep 0.1
done
[ "$metagame_grabbed" -eq 1 ] || { echo "FAIL: the metagame never came"; tail -30 "$out/game.log"; exit 1; }
# The run is not needed past the metagame.
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
check_new_player_log "$out/game.log" 4
# The pictures to look at: the first dialog after the first loss of level 1 (its restart) and the
# first dialog of level 2.
restart=0
bounce=0
n=0
while IFS= read -r line; do
  case "$line" in
    "tutorial: dialog shown"*) n=$((n + 1)) ;;
    "autoplay: level 1 lost"*) [ "$restart" -ne 0 ] || restart=-1 ;;
    "autoplay: level "*" won: TitleLevelNumber 1,"*) [ "$bounce" -ne 0 ] || bounce=-1 ;;
  esac
  if [[ "$line" == "tutorial: dialog shown"* ]]; then
    [ "$restart" -ne -1 ] || restart=$n
    [ "$bounce" -ne -1 ] || bounce=$n
  fi
done <"$out/game.log"
[ "$restart" -gt 0 ] && [ -e "$out/dialog_$restart.png" ] || { echo "FAIL: no grab of level 1's restart"; exit 1; }
[ "$bounce" -gt 0 ] && [ -e "$out/dialog_$bounce.png" ] || { echo "FAIL: no grab of level 2's lesson"; exit 1; }
cp "$out/dialog_$restart.png" "$out/restart.png"
cp "$out/dialog_$bounce.png" "$out/bounce.png"
expect_change "level 1's dialog to level 2's" restart bounce 100 500 980 1400
echo "PASS: $played plays in the window: level 1 lost and restarted, levels 2-4 opened at once, the metagame after level 4"
