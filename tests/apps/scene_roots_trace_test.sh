#!/usr/bin/env bash
# The game's start as `./play --headless --frames N --trace FILE` runs it, read from the trace: the
# bootstrap scene's storyboard (a resource) presents its root, then the scene the start-up goes on
# to presents its own (the level's "Bubbleshooter" below level 4, the metagame's "MetaEmpty" from
# it, whose announcement starts the metagame machine: it asks for the main screen "Metagame" at once,
# so the main screen is presented over the root while the root is being presented), each announced
# by its UiStoryboardLoadedSignal and each appearing. A new player's age gate and legal notice (with
# no player at a headless run, their tutorial steps are off) each appear hidden and pass on, and the
# boot screen appears again; the toasters canvas comes up with the start-up's fourth step, and every
# switch first brings the loading canvas up over the scene it leaves.
#   scene_roots_trace_test.sh GAME
set -euo pipefail
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT

roots() {
  sed -n -e 's/.*"kind": "present", "name": "\([^"]*\)".*/present \1/p' \
         -e 's/.*"kind": "screen", "name": "\([^"]*\)", "detail": "DidAppear".*/appeared \1/p' \
         -e 's/.*"kind": "signal", "name": "UiStoryboardLoadedSignal".*/loaded/p' "$1"
}

check() {
  local level=$1 expected=$2
  if ! "$game" --headless --frames 120 --metagame-tutorial off --audio silent --player-level "$level" --data-dir "$d/data$level" \
       --trace "$d/t$level.jsonl" >"$d/out$level.txt" 2>&1; then
    tail -n 20 "$d/out$level.txt"
    echo "FAIL: the game at player level $level exited with an error"
    exit 1
  fi
  local got
  got=$(roots "$d/t$level.jsonl" | head -n "$(printf '%s\n' "$expected" | wc -l)")
  if [ "$got" != "$expected" ]; then
    printf 'FAIL: player level %s showed\n%s\ninstead of\n%s\n' "$level" "$got" "$expected"
    exit 1
  fi
  echo "player level $level: $(printf '%s' "$got" | tr '\n' ',')"
}

check 0 "loaded
present Bootstrap
appeared Bootstrap
present AgeVerification
appeared AgeVerification
present LegalNotice
appeared LegalNotice
appeared Bootstrap
present ToastersCanvasController
appeared ToastersCanvasController
present LoadingCanvas
appeared LoadingCanvas
loaded
present Bubbleshooter
appeared Bubbleshooter"

check 5 "loaded
present Bootstrap
appeared Bootstrap
present AgeVerification
appeared AgeVerification
present LegalNotice
appeared LegalNotice
appeared Bootstrap
present ToastersCanvasController
appeared ToastersCanvasController
present LoadingCanvas
appeared LoadingCanvas
loaded
present Metagame
appeared Metagame
present MetaEmpty
appeared MetaEmpty"
echo PASS
