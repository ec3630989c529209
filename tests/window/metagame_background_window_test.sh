#!/usr/bin/env bash
# Coming back after a long time in the background, in a real SDL window on a virtual X display
# with a window manager (openbox), used as a person would: the game runs with title data that set
# `applicationReloadTime` to 5 s. Minimised for about 2 s and restored, it comes back where it was
# (the Village), with no restart; minimised for about 8 s and restored, it restarts from the boot
# screen and comes back to the Village. The window manager minimises the window (the request a
# taskbar or a keyboard shortcut sends) and restores it (the request of a click on its taskbar
# entry).
# Pictures: village.png, screen.png (the screen before), short-minimised.png (the screen while
# minimised), short-back.png, long-minimised.png, boot.png, village-again.png.
#   metagame_background_window_test.sh GAME PROBE OUTDIR
set -euo pipefail
game=$1
probe=$2
out=$3
here=$(dirname "$0")
source "$here/xvfb_session.sh"
command -v openbox >/dev/null || { echo "FAIL: openbox is not installed (scripts/packages.txt lists it)"; exit 1; }

# The window manager, on the session's display, with its default settings (no user's files).
XDG_CONFIG_HOME="$out/wm/config" XDG_CACHE_HOME="$out/wm/cache" openbox --sm-disable >"$out/wm.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
xdotool get_num_desktops >/dev/null 2>&1 || { echo "FAIL: the window manager did not start"; cat "$out/wm.log"; exit 1; }

# The title data of the tests not about the level chest, with the reload time set to 5 s (after
# the session's own, so that it is the one the game takes).
python3 - "$out/no-chest-title-data.json" "$out/title-data.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
data["KQ.QB.PlayFab.MetagameConfiguration"] = json.dumps({"applicationReloadTime": 5})
json.dump(data, open(sys.argv[2], "w"))
PY

"$game" --data-dir "$out/data" --size 540x960 --seed 7 --player-level 4 --audio silent \
  $popups_off --title-data "$out/title-data.json" >"$out/game.log" 2>&1 &
game_pid=$!
ready="Metagame state: ChapterState"
settle village 120 2
measure_window
window=$(xdotool search --name "^$title\$" | head -1)
"$probe" screen "$out/screen.png"

count() { grep -c "$1" "$out/game.log" || true; }
# wait_log TEXT N SECONDS: waits until the game's log holds TEXT N times.
wait_log() {
  for _ in $(seq $(($3 * 10))); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended early"; tail -30 "$out/game.log"; exit 1; }
    sleep 0.1
  done
  echo "FAIL: no \"$1\" (x$2) in the game's log"; tail -30 "$out/game.log"; exit 1
}
# away NAME SECONDS N: minimises the window, waits until the game has paused (its Nth pause) and
# the window manager shows the window minimised, grabs the screen as NAME.png, and restores the
# window SECONDS after the game paused; prints how long the game says it was in the background.
away() {
  local state gone deadline
  xdotool windowminimize "$window"
  wait_log "Window minimised: the game pauses" "$3" 5
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  state=$("$probe" state "$title")
  [ "$state" = iconic ] || { echo "FAIL: the window manager shows the window $state, not minimised"; exit 1; }
  "$probe" screen "$out/$1.png"
  gone=$("$probe" diff "$out/screen.png" "$out/$1.png" "$wx" "$wy" $((wx + ww)) $((wy + wh)))
  echo "screen while minimised: $gone"
  [ "$(inside "$gone")" -gt $((ww * wh / 2)) ] || { echo "FAIL: the game still shows on the screen while minimised"; exit 1; }
  while [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.05; done
  xdotool windowactivate "$window"
  wait_log "Window restored: the game resumes" "$3" 5
  wait_log "Application was in background for" "$3" 5
  grep "Application was in background for" "$out/game.log" | tail -1
}

# A short absence: back where it was, no restart.
away short-minimised 2 1
[ "$("$probe" state "$title")" = normal ] || { echo "FAIL: the window was not restored"; exit 1; }
sleep 1
[ "$(count "restarting from the bootstrap scene")" -eq 0 ] || { echo "FAIL: a short absence restarted the game"; exit 1; }
settle short-back 20 2
[ "$(count "Client: v")" -eq 1 ] || { echo "FAIL: the boot screen came back after a short absence"; exit 1; }
back=$(changed "$out/village.png" "$out/short-back.png" 0 0 1080 1920)
echo "Village before and after the short absence: $back"
[ "$(inside "$back")" -lt 2000 ] || { echo "FAIL: the game is not where it was after a short absence"; exit 1; }

# A long absence: the boot screen, then the Village again.
away long-minimised 8 2
wait_log "restarting from the bootstrap scene" 1 5
grep "restarting from the bootstrap scene" "$out/game.log"
# The boot screen's first grab, as soon as it shows the version again.
rm -f "$out/boot.png"
for _ in $(seq 200); do
  [ "$(count "Client: v")" -ge 2 ] && "$probe" capture "$title" "$out/boot.png" 2>/dev/null && break
  sleep 0.05
done
[ -f "$out/boot.png" ] || { echo "FAIL: no boot screen after the long absence"; tail -30 "$out/game.log"; exit 1; }
boot=$(changed "$out/village.png" "$out/boot.png" 0 0 1080 1920)
echo "Village to the boot screen: $boot"
[ "$(inside "$boot")" -gt 100000 ] || { echo "FAIL: the boot screen does not show after the long absence"; exit 1; }
wait_log 'boot screen: "Done" 100 % ' 2 120
wait_log "$ready" 2 120
settle village-again 60 2
again=$(changed "$out/village.png" "$out/village-again.png" 0 0 1080 1920)
echo "Village before and after the restart: $again"
[ "$(inside "$again")" -lt 2000 ] || { echo "FAIL: the restarted game did not come back to the Village"; exit 1; }
close_window
echo "PASS: a 2 s absence keeps the game where it was; an 8 s one restarts it from the boot screen"
