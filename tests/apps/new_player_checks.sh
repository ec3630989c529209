# Sourced by the new player's tests. Each reads the output of a run of `--autoplay-levels N` with
# the level tutorial on, play by play, against what the content and the tutorial's plan expect of
# each level number (the player's main level + 1):
#   - the lesson: its state between the shade's show and hide ("tutorial: state …"), the text keys
#     its screens ask for in order, each with the content's English text as shown, and how it was
#     answered (a tap, the popup's close button, the highlighted power-up button);
#   - the locks the level starts with ("tutorial: locks …"): which power-up buttons, whether the
#     power charges, whether the pause menu has its way home;
#   - every lesson screen shows with the input requests the first one showed with, and each popup
#     and highlighted button with the buttons unlocked: nothing is left locked.
# check_new_player_log LOG LAST: a run from an empty data folder. A lost level 1 to 4 restarts the
# same level at once (no metagame, no life spent); a won level 1 to 3 opens the next level at once;
# the won level 4 goes to the metagame, from where level 5 is played. Level 1 must have been lost
# at least once and the levels up to LAST won. Sets `played` and `losses_at_first`.
# check_power_up_lesson_log LOG LEVEL: a run from `--player-level LEVEL-1`: every play is LEVEL's,
# with its power-up lesson answered by the highlighted button.
# Each prints the first fault with the run's tutorial lines and exits 1.

loca_file="$(dirname "${BASH_SOURCE[0]}")/../../content/commons_loca/loca_en.json"

# The content's English text of a key; empty when it has none.
loca_text() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(d["values"][d["keys"].index(sys.argv[2])] if sys.argv[2] in d["keys"] else "")' "$loca_file" "$1"
}

# What each level number expects: its lesson state, the keys asked (with how each is answered)
# and its locks. Levels not listed have no lesson.
expected_state() {
  case $1 in
    1) echo AimingState ;; 2) echo BouncingState ;; 3) echo SwappingPopupState ;; 4) echo RescueGamemodeState ;;
    5) echo ChargebarState ;; 8) echo PowerUpState ;; *) echo "" ;;
  esac
}
expected_keys() {
  local n
  n=$(printf '%04d' "$1")
  case $1 in
    1 | 2 | 3 | 4 | 5) echo "dialog:ftue_lvl_${n}_bs_dialog_01_desc popup:ftue_lvl_${n}_bs_popup_01_head" ;;
    8) echo "button:ftue_lvl_${n}_bs_dialog_01_desc" ;;
    *) echo "" ;;
  esac
}
expected_locks() {
  if [ "$1" -le 4 ]; then
    echo "power-ups none, charge off, quit button hidden"
  elif [ "$1" -le 7 ]; then
    echo "power-ups none, charge on, quit button shown"
  elif [ "$1" -le 12 ]; then
    echo "power-ups ColorBomb, charge on, quit button shown"
  fi
}

fail() { echo "FAIL: $1"; grep -E 'autoplay:|tutorial:|scene loaded' "$log" | head -120; exit 1; }

# Per play: reset by start_play, fed by read_tutorial_line, checked by check_play LEVEL.
start_play() {
  keys=""
  states=""
  locks=""
}
read_tutorial_line() {
  local line=$1 input key text kind
  case "$line" in
    "tutorial: "*" shown, input requests "*)
      input=${line#*input requests }
      [ -n "$first_input" ] || first_input=$input
      [ "$input" = "$first_input" ] || fail "a lesson of level $level showed with input requests $input, the first with $first_input"
      case "$line" in
        "tutorial: popup shown, input requests ui 0,"* | "tutorial: button shown, input requests ui 0,"*) ;;
        "tutorial: popup shown"* | "tutorial: button shown"*) fail "level $level's lesson showed with the buttons locked ($input)" ;;
      esac
      ;;
    "tutorial: dialog key "* | "tutorial: popup key "* | "tutorial: button "*" key "*)
      kind=${line#tutorial: }
      kind=${kind%% *}
      key=${line#* key }
      key=${key%% *}
      text=${line#* key $key \"}
      text=${text%%\" *}
      [ "$text" = "$(loca_text "$key")" ] || fail "level $level's $kind showed \"$text\" for $key, the content has \"$(loca_text "$key")\""
      keys="$keys${keys:+ }$kind:$key"
      ;;
    "tutorial: state "*) states="$states${states:+ }${line#tutorial: state }" ;;
    "tutorial: locks "*) [ -n "$locks" ] || locks=${line#tutorial: locks } ;;
  esac
}
check_play() {
  local at=$1 state
  [ "$keys" = "$(expected_keys "$at")" ] || fail "play $played at level $at asked for \"$keys\", not \"$(expected_keys "$at")\""
  [ "$locks" = "$(expected_locks "$at")" ] || fail "play $played at level $at started with locks \"$locks\", not \"$(expected_locks "$at")\""
  state=$(expected_state "$at")
  if [ -n "$state" ]; then
    [[ " $states " == *" BackgroundShadeShowState "*"$state "*"BackgroundShadeHideState "* ]] ||
      [[ "$state" == PowerUpState && " $states " == *" $state "* ]] ||
      fail "play $played at level $at went through \"$states\", not the shade, $state and the shade's hide"
  fi
}
# The input requests the run printed at its end, when it got there.
check_input_at_end() {
  local at_end
  at_end=$(grep -E '^autoplay: input requests at the end ' "$log" | tail -n 1)
  [ -z "$at_end" ] || [ "$at_end" = "autoplay: input requests at the end ui 0, gestures 0" ] || fail "the run ended with ${at_end#autoplay: }"
}

check_new_player_log() {
  log=$1
  local last=$2 lives="" metagame=0 result number now_lives line
  level=1          # the level being played
  first_input=""
  losses_at_first=0
  reached_metagame=0
  played=0
  start_play
  while IFS= read -r line; do
    case "$line" in
      "tutorial: "*) read_tutorial_line "$line" ;;
      "scene loaded: metagame") metagame=$((metagame + 1)) ;;
      "autoplay: level "*" won"* | "autoplay: level "*" lost"* | "autoplay: level "*" not ended"*)
        played=$((played + 1))
        result=$(sed -E 's/^autoplay: level [0-9]+ ([a-z]+).*/\1/' <<<"$line")
        number=$(sed -E 's/.*TitleLevelNumber ([0-9]+),.*/\1/' <<<"$line")
        now_lives=$(sed -E 's/.*lives ([0-9]+)$/\1/' <<<"$line")
        check_play "$level"
        if [ "$level" -le 4 ]; then
          [ "$metagame" -eq 0 ] || fail "the metagame loaded during level $level"
          [ -z "$lives" ] || [ "$now_lives" = "$lives" ] || fail "level $level cost a life ($lives to $now_lives)"
          case "$states" in
            *ReloadLevelState*) [ "$result" = lost ] || fail "won level $level was reloaded" ;;
            *) [ "$result" != lost ] || fail "lost level $level was not reloaded" ;;
          esac
        fi
        case "$result" in
          won)
            [ "$number" -eq "$level" ] || fail "won level $level left the player at level number $number"
            level=$((level + 1))
            ;;
          lost)
            [ "$number" -eq $((level - 1)) ] || fail "lost level $level moved the player to level number $number"
            [ "$level" -ne 1 ] || losses_at_first=$((losses_at_first + 1))
            ;;
          *) fail "play $played ended as $result" ;;
        esac
        lives=$now_lives
        metagame=0
        start_play
        ;;
    esac
    # Level 5 is the first one played from the metagame.
    if [ "$level" -eq 5 ] && [ "$metagame" -gt 0 ]; then reached_metagame=1; fi
  done <"$log"
  [ "$losses_at_first" -gt 0 ] || fail "level 1 was never lost, so its restart was not seen"
  [ "$level" -gt "$last" ] || fail "the run ended at level $level, before level $last was won"
  [ "$reached_metagame" -eq 1 ] || fail "winning level 4 did not lead to the metagame"
  check_input_at_end
}

check_power_up_lesson_log() {
  log=$1
  level=$2
  local line
  first_input=""
  played=0
  start_play
  while IFS= read -r line; do
    case "$line" in
      "tutorial: "*) read_tutorial_line "$line" ;;
      "autoplay: level "*" won"* | "autoplay: level "*" lost"*)
        played=$((played + 1))
        check_play "$level"
        [[ "$line" == *" won"* ]] && break  # the next play is the next level's
        start_play
        ;;
    esac
  done <"$log"
  [ "$played" -gt 0 ] || fail "level $level was never played to its end"
}
