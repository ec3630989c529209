# Sourced by the window tests after they set `out`: a fresh output folder, Xvfb on a free display
# (DISPLAY exported), a cleanup on exit that ends `game_pid` (when set) and Xvfb, and no leak
# checks in the windowed process.
title=QB
# The first start's age gate and legal notice wait for a player in the window; the tests that are
# not about them start the game with both steps off (the first start test answers them).
# The level tutorial's lessons wait for the player too: those tests switch their steps off as well
# (the ColorRemover and ClearVisibleRack lessons have no step; the level tutorial test shows them).
lessons_off="ftue_lvl_0001_bs_dialog_01,ftue_lvl_0001_bs_popup_01,ftue_lvl_0002_bs_dialog_01,ftue_lvl_0002_bs_popup_01"
lessons_off="$lessons_off,ftue_lvl_0003_bs_dialog_01,ftue_lvl_0003_bs_popup_01,ftue_lvl_0004_bs_dialog_01,ftue_lvl_0004_bs_popup_01"
lessons_off="$lessons_off,ftue_lvl_0005_bs_dialog_01,ftue_lvl_0005_bs_popup_01,ftue_lvl_0005_bs_popup_02,ftue_lvl_0008_bs_dialog_01"
lessons_off="$lessons_off,ftue_lvl_0010_bs_dialog_01,ftue_lvl_0010_bs_popup_01,ftue_lvl_0011_bs_dialog_01,ftue_lvl_0011_bs_popup_01"
lessons_off="$lessons_off,ftue_lvl_0013_bs_dialog_01,ftue_lvl_0015_bs_popup_01,ftue_lvl_0016_bs_popup_01"
# The metagame tutorial's dialogs and guided steps at main level index 4 wait for the player too.
lessons_off="$lessons_off,ftue_lvl_0005_mg_dialog_01,ftue_lvl_0005_mg_dialog_03,ftue_lvl_0005_mg_dialog_05_part1"
agegate_off="--tutorial-steps-off ftue_agegate_01,ftue_agegate_02"
# Below the events' unlock level the metagame tutorial also locks the Shop, Challenges and Social
# panels: the tests that are not about it switch it off whole, and start without the level chest
# that waits for the player at main level index 4.
metagame_off="--metagame-tutorial off --title-data $out/no-chest-title-data.json"
popups_off="$agegate_off,$lessons_off $metagame_off"
# A game over a backend the test runs keeps that backend's title data: only the switches.
popups_off_over_backend="$agegate_off,$lessons_off --metagame-tutorial off"
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../apps/no_chest_title_data.sh"
no_chest_title_data "$out/no-chest-title-data.json"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/packages.txt lists it)"; exit 1; }
done

# Xvfb picks a free display number itself and writes it to the descriptor, so runs side by side
# (and other programs' displays) never collide.
exec 5>"$out/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
display=""
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$out/display")
  [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] || { echo "FAIL: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=":$display"

# The window's GL driver (Mesa's llvmpipe under Xvfb) keeps allocations of its generated code
# until the process ends, with stacks LeakSanitizer cannot name; the game's own leaks are checked
# by the headless runs and the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# settle NAME TRIES STILL [TOP]: once the game's log has the line `$ready`, grabs the window
# (title `$title`) every half second until STILL+1 grabs in a row are the same picture, and keeps
# it as $out/NAME.png; fails after TRIES grabs, or when `game_pid` ends first. With TOP (a
# percentage) only the window's upper TOP per cent must stand still: the level character below
# the board breathes and blinks for as long as it waits. Needs `probe`.
settle() {
  local name=$1 limit=$2 still=$3 top=${4:-} previous="" same=0 width height changed
  for i in $(seq "$limit"); do
    kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended early"; tail -30 "$out/game.log"; exit 1; }
    if grep -q "$ready" "$out/game.log" && "$probe" capture "$title" "$out/$name-$i.png" 2>/dev/null; then
      if [ -n "$previous" ]; then
        if [ -n "$top" ]; then
          read -r _ _ width height < <("$probe" geometry "$title")
          changed=$("$probe" diff "$previous" "$out/$name-$i.png" 0 0 "$width" $((height * top / 100)) | awk '{print $2}')
        elif cmp -s "$previous" "$out/$name-$i.png"; then
          changed=0
        else
          changed=1
        fi
        if [ "$changed" -eq 0 ]; then same=$((same + 1)); else same=0; fi
      fi
      if [ "$same" -ge "$still" ]; then
        cp "$out/$name-$i.png" "$out/$name.png"
        rm -f "$out/$name"-*.png
        return 0
      fi
      previous="$out/$name-$i.png"
    fi
    sleep 0.5
  done
  echo "FAIL: the picture did not settle ($name)"; tail -30 "$out/game.log"; exit 1
}

# close_window: closes the game's window (title `$title`) as a user would and waits for the game
# to end by itself; fails when it does not, or when it ends with another code than 0. Needs `probe`.
close_window() {
  "$probe" close "$title"
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then echo "FAIL: closing the window did not end the game"; exit 1; fi
  local code=0
  wait "$game_pid" || code=$?
  game_pid=""
  [ "$code" -eq 0 ] || { echo "FAIL: the game ended with $code after its window was closed"; tail -30 "$out/game.log"; exit 1; }
}

# measure_window: reads the window's place and size into wx wy ww wh and prints them. The helpers
# below then speak the interface canvas's units (1080x1920, origin lower left): sx/sy give screen
# pixels for a click, region the window pixels of a canvas rectangle (x0 y0 x1 y1, rows from the
# top), and changed the pixels changed inside and outside such a rectangle between two grabs
# ("inside N outside M", read by inside and outside). Needs `probe`.
measure_window() {
  read -r wx wy ww wh < <("$probe" geometry "$title")
  echo "window at $wx,$wy size ${ww}x$wh"
}
sx() { echo $((wx + $1 * ww / 1080)); }
sy() { echo $((wy + (1920 - $1) * wh / 1920)); }
region() { echo $(($1 * ww / 1080)) $(((1920 - $4) * wh / 1920)) $(($3 * ww / 1080)) $(((1920 - $2) * wh / 1920)); }
changed() { "$probe" diff "$1" "$2" $(region "$3" "$4" "$5" "$6"); }
inside() { set -- $1; echo "$2"; }
outside() { set -- $1; echo "$4"; }
# expect_change / expect_same NAME BEFORE AFTER x0 y0 x1 y1: the canvas rectangle of the two
# pictures in $out differs / is the same, or the test fails.
expect_change() {  # NAME BEFORE AFTER x0 y0 x1 y1
  local d
  d=$(changed "$out/$2.png" "$out/$3.png" "$4" "$5" "$6" "$7")
  echo "$1: $d"
  [ "$(inside "$d")" -gt 0 ] || { echo "FAIL: $1: nothing changed"; exit 1; }
}
expect_same() {  # NAME BEFORE AFTER x0 y0 x1 y1
  local d
  d=$(changed "$out/$2.png" "$out/$3.png" "$4" "$5" "$6" "$7")
  echo "$1: $d"
  [ "$(inside "$d")" -eq 0 ] || { echo "FAIL: $1: the picture is not as before"; exit 1; }
}
# shoot: a shot straight up from the launcher, as a finger aims (down, a short drag) and lets go.
# Needs measure_window.
shoot() {
  local x y
  x=$(sx 540)
  y=$(sy 1500)
  xdotool mousemove "$x" $((y - 30)) mousedown 1
  for step in 1 2 3; do
    xdotool mousemove "$x" $((y - 30 + step * 10))
    sleep 0.05
  done
  xdotool mouseup 1
}
# start_demo_page PAGE starts the demo's PAGE in a 540x960 window on the display, its trace in
# $out/trace.jsonl and its output in $out/game.log, and sets game_pid and ready for settle.
start_demo_page() {
  "$game" --ui-demo --page "$1" --size 540x960 --audio silent --trace "$out/trace.jsonl" >"$out/game.log" 2>&1 &
  game_pid=$!
  ready="$1 ready"
}
# click X Y clicks at a point in canvas units; traced TEXT counts the page trace's lines holding
# TEXT (the demo pages write their trace to $out/trace.jsonl).
click() { xdotool mousemove "$(sx "$1")" "$(sy "$2")" click 1; }
traced() { grep -c "$1" "$out/trace.jsonl" || true; }

# start_first_level SEED NAME: the game at its first level in a 540 x 960 window (seeded, silent,
# with a fresh data folder); waits until the board above the launcher stands still, keeps that
# picture as $out/NAME.png and measures the window. Needs `game` and `probe`.
start_first_level() {
  "$game" --data-dir "$out/data" --size 540x960 --seed "$1" --audio silent $popups_off >"$out/game.log" 2>&1 &
  game_pid=$!
  ready="scene loaded: bubbleshooter"
  # The character beside the launcher keeps moving, so only the upper 70 per cent must settle.
  settle "$2" 240 4 70
  measure_window
}

# aim_at_blue_pair: on the first level of seed 2, presses above and drags down to aim between the
# two blue bubbles at the right end of the lowest row (the launcher's blue bubble would land there
# and pop them), holding the button; sets ax and ay to the aimed point.
aim_at_blue_pair() {
  ax=$((wx + ww * 437 / 540))
  ay=$((wy + wh * 292 / 960))
  xdotool mousemove "$ax" $((ay - 60))
  xdotool mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove "$ax" $((ay - 60 + step * 10))
    sleep 0.1
  done
}

# record_browser: the system browser becomes a recorder: each address it is handed becomes a line
# of $out/opened.txt (an xdg-open of its own first in PATH).
record_browser() {
  mkdir -p "$out/bin"
  cat >"$out/bin/xdg-open" <<REC
#!/bin/sh
printf '%s\n' "\$*" >>"$out/opened.txt"
REC
  chmod +x "$out/bin/xdg-open"
  export PATH="$out/bin:$PATH"
}

# lines TEXT counts the game log's lines holding TEXT; alive fails when the game has ended;
# wait_for TEXT N SECONDS waits until there are N of them, failing when the game ends first or when
# they do not come in time. Needs `out` and `game_pid`.
lines() { grep -c "$1" "$out/game.log" || true; }
alive() { kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended early"; tail -30 "$out/game.log"; exit 1; }; }
wait_for() {
  for _ in $(seq $(($3 * 10))); do
    alive
    [ "$(lines "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "FAIL: no \"$1\" ($2) in the log after $3 s"; tail -30 "$out/game.log"; exit 1
}

# play_from_village [ARGS...]: a player past every tutorial lock (--player-level 48, or
# $village_player_level when set; seed 3, the extra game arguments after) starts the game, taps
# the Village's play button and then the pregame screen's (a character is chosen when it
# appears), and waits until the level has settled ($out/meta.png, $out/level.png). Sets
# game_pid. Needs `game` and `out`.
play_from_village() {
  "$game" --data-dir "$out/data" --size 540x960 --seed 3 --player-level "${village_player_level:-48}" --audio silent $popups_off "$@" \
    >"$out/game.log" 2>&1 &
  game_pid=$!
  ready="Metagame state: ChapterState"
  settle meta 60 2
  measure_window
  click 540 730  # the Village's play button
  sleep 3
  click 540 590  # the pregame screen's play button
  wait_for "scene loaded: bubbleshooter" 1 60
  ready="scene loaded: bubbleshooter"
  # The HUD comes in a few seconds after the intro, which the log does not name: wait for it.
  sleep 8
  settle level 80 3 70
}
