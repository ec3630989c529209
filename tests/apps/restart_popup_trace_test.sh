#!/usr/bin/env bash
# The restart popup as `./play --headless --object-store http://127.0.0.1:1 --input FILE --trace FILE`
# meets it: no bundle list can be read, so the start-up stops behind the restart popup; the script
# taps the popup's button by its path; the tap restarts the game from the bootstrap scene (the
# bootstrap storyboard comes back and the start-up runs again) and the popup shows again; each
# start-up run is traced as it ends ("startup" lines). Without a script the same start ends the
# run with exit 1. A second run gives the same trace line for line;
# the frame numbers are left out of that comparison, since the refused connection is answered on a
# worker thread and may land a frame or two later on a busy machine.
#   restart_popup_trace_test.sh GAME
set -euo pipefail
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT

button="NoInternetConnectionCanvas/Popup/Frame/Button"
cat >"$d/tap.json" <<EOF
{"events": [{"frame": 40, "type": "tap", "path": "$button"}]}
EOF

run() {
  local name=$1
  shift
  "$game" --headless --audio silent --object-store http://127.0.0.1:1 --data-dir "$d/data_$name" "$@" \
    >"$d/out_$name.txt" 2>&1
}

# Without a script: the stopped start-up ends the run with its reason.
if run plain; then
  tail -n 20 "$d/out_plain.txt"
  echo "FAIL: a headless start-up that stopped behind the restart popup exited 0"
  exit 1
fi
grep -q "the start-up stopped" "$d/out_plain.txt" || { tail -n 20 "$d/out_plain.txt"; echo "FAIL: no stop reported"; exit 1; }
grep -q "Restart popup: " "$d/out_plain.txt" || { echo "FAIL: the restart popup's reason is not in the log"; exit 1; }

for n in 1 2; do
  run "scripted$n" --input "$d/tap.json" --frames 240 --trace "$d/t$n.jsonl" || true
done

# The failed start-up run, the popup, the tap, the bootstrap storyboard again, the first entry's
# steps run again (the start-up had stopped, so its steps are run, not reset) and fail again, and
# the popup again.
events() {
  sed -n -e 's/.*"kind": "present", "name": "\(NoInternetConnectionCanvasController\|Bootstrap\)".*/present \1/p' \
         -e 's/.*"kind": "click", "name": "\([^"]*\)".*/click \1/p' \
         -e 's/.*"kind": "startup", "name": "\([a-z]*\)", "event": "\([a-z]*\)".*/startup \1 \2/p' "$1"
}
expected="present Bootstrap
startup init failed
present NoInternetConnectionCanvasController
click $button
present Bootstrap
startup init failed
present NoInternetConnectionCanvasController"
got=$(events "$d/t1.jsonl")
if [ "$got" != "$expected" ]; then
  tail -n 30 "$d/out_scripted1.txt"
  printf 'FAIL: the scripted run traced\n%s\ninstead of\n%s\n' "$got" "$expected"
  exit 1
fi
grep -q "the start-up stopped; the restart popup waits for its button" "$d/out_scripted1.txt" ||
  { echo "FAIL: the scripted run did not wait for the button"; exit 1; }
grep -q "Restart popup: restarting from the bootstrap scene" "$d/out_scripted1.txt" ||
  { echo "FAIL: the tap did not restart the game"; exit 1; }
unclocked() { sed -E 's/^\{"frame": [0-9]+, "t": [0-9.]+, /{/' "$1"; }
if ! cmp -s <(unclocked "$d/t1.jsonl") <(unclocked "$d/t2.jsonl"); then
  diff <(unclocked "$d/t1.jsonl") <(unclocked "$d/t2.jsonl") | head -n 20
  echo "FAIL: two runs gave different traces"
  exit 1
fi
echo "traced: $(printf '%s' "$got" | tr '\n' ',')"

# A restart after a complete start-up (--restart-once presses the popup once the first game scene
# has loaded): the start-up's reset run, then its re-init run, each traced as it ends.
"$game" --headless --audio silent --data-dir "$d/data_once" --restart-once --frames 60 --trace "$d/once.jsonl" \
  >"$d/out_once.txt" 2>&1 || { tail -n 20 "$d/out_once.txt"; echo "FAIL: the run with --restart-once failed"; exit 1; }
got=$(sed -n 's/.*"kind": "startup", "name": "\([a-z]*\)", "event": "\([a-z]*\)".*/startup \1 \2/p' "$d/once.jsonl")
expected="startup init done
startup reset done
startup reinit done"
if [ "$got" != "$expected" ]; then
  printf 'FAIL: the restart after a complete start-up traced\n%s\ninstead of\n%s\n' "$got" "$expected"
  exit 1
fi
echo "traced after a complete start-up: $(printf '%s' "$got" | tr '\n' ',')"
echo PASS
