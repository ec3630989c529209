#!/usr/bin/env bash
# The update prompt in a real SDL window on a virtual X display: the game talks to a backend
# process whose lowest client version is above this build (a copy of the content with that one
# rule raised), so the boot screen opens the prompt; its button hands the store address to the
# system browser and the prompt stays. Pictures: prompt.png, pressed.png.
#   update_prompt_window_test.sh GAME SERVICES PROBE SOURCE_CONTENT OUTDIR
set -euo pipefail
game=$1
services=$2
probe=$3
content=$(cd "$4" && pwd)
out=$5
source "$(dirname "$0")/xvfb_session.sh"
record_browser

# The content as shipped, with the lowest client version one above this build's.
mkdir -p "$out/content/server"
for entry in "$content"/*; do
  [ "$(basename "$entry")" = server ] || ln -s "$entry" "$out/content/$(basename "$entry")"
done
for entry in "$content"/server/*; do
  [ "$(basename "$entry")" = rules.json ] || ln -s "$entry" "$out/content/server/$(basename "$entry")"
done
python3 - "$content/server/rules.json" "$out/content/server/rules.json" <<'PY'
import json, sys
rules = json.load(open(sys.argv[1]))
rules["lowestClientVersion"] = rules["lowestClientVersion"] + 1
json.dump(rules, open(sys.argv[2], "w"), indent=2)
PY

coproc backend { exec "$services" --backend --backend-db "$out/backend.sqlite" --backend-content "$out/content" --port 0 --exit-with-stdin 2>"$out/backend.log"; }
backend_pid=$backend_PID
trap 'kill "$backend_pid" 2>/dev/null || true; cleanup' EXIT
address=""
for _ in $(seq 100); do
  read -r -t 0.2 line <&"${backend[0]}" || true
  case "${line:-}" in *"backend on "*) address=${line##*backend on }; break ;; esac
done
[ -n "$address" ] || { echo "FAIL: the backend did not start"; cat "$out/backend.log"; exit 1; }
echo "backend at $address"

"$game" --data-dir "$out/data" --size 540x960 --audio silent --backend "$address" $popups_off_over_backend >"$out/game.log" 2>&1 &
game_pid=$!
# The boot screen stands still for a while before the prompt comes (a loaded machine makes it
# longer), so the grabs start once the game has read the server's answer.
ready="Game update needed."
settle prompt 120 4
measure_window
click 540 730  # Update
for _ in $(seq 20); do [ -s "$out/opened.txt" ] && break; sleep 0.2; done
echo "opened: $(cat "$out/opened.txt" 2>/dev/null)"
settle pressed 20 2
expect_same "the prompt stays" prompt pressed 0 0 1080 1920
store=$(sed -n 's/^Opening URL: //p' "$out/game.log" | head -1)
[ -n "$store" ] && [ "$(cat "$out/opened.txt" 2>/dev/null)" = "$store" ] || { echo "FAIL: the store address did not reach the browser"; exit 1; }
close_window
echo PASS
