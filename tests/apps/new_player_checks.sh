# Sourced by the new player's tests: check_new_player_log LOG LAST reads the output of a run of
# `--autoplay-levels N` with the level tutorial on, from an empty data folder, play by play:
#   - each level shows its own lesson (one dialog, then its popup), also when it is played again;
#   - a lost level 1 to 4 restarts the same level at once (no metagame, no life spent);
#   - a won level 1 to 3 opens the next level at once, without the metagame;
#   - the won level 4 goes to the metagame, from where level 5 is played;
#   - every lesson screen shows with the input requests the first one showed with, and each popup
#     with the buttons unlocked (its close button takes the tap): nothing is left locked.
# It also asks that level 1 was lost at least once (so the restart was seen), that the levels up
# to LAST (4 or 5) were won and that the metagame came after level 4; it prints a summary and
# exits 1 on the first fault. Sets `played` and `losses_at_first`.
check_new_player_log() {
  local log=$1 last=$2
  # The lesson popups' headlines by level number.
  headlines=("" "Aim and shoot" "Bounce shots" "Swap bubbles" "Rescue the critters" "Charge the power")
  fail() { echo "FAIL: $1"; grep -E 'autoplay:|tutorial:|scene loaded' "$log" | head -80; exit 1; }

  level=1          # the level being played (the player's main level + 1)
  lives=""
  popup=""
  dialogs=0
  metagame=0       # metagame scenes loaded since the last play ended
  first_input=""
  losses_at_first=0
  reached_metagame=0
  played=0
  while IFS= read -r line; do
    case "$line" in
      "tutorial: dialog shown, input requests "* | "tutorial: popup shown, input requests "*)
        input=${line#*input requests }
        [ -n "$first_input" ] || first_input=$input
        [ "$input" = "$first_input" ] || fail "a lesson of level $level showed with input requests $input, the first with $first_input"
        case "$line" in
          "tutorial: popup shown, input requests ui 0,"*) ;;
          "tutorial: popup shown"*) fail "level $level's lesson popup showed with the buttons locked ($input)" ;;
        esac
        ;;
      'tutorial: dialog "'*) dialogs=$((dialogs + 1)) ;;
      'tutorial: popup "'*)
        popup=${line#tutorial: popup \"}
        popup=${popup%%\" closed by *}
        ;;
      "scene loaded: metagame") metagame=$((metagame + 1)) ;;
      "autoplay: level "*)
        played=$((played + 1))
        result=$(sed -E 's/^autoplay: level [0-9]+ ([a-z]+).*/\1/' <<<"$line")
        number=$(sed -E 's/.*TitleLevelNumber ([0-9]+),.*/\1/' <<<"$line")
        now_lives=$(sed -E 's/.*lives ([0-9]+)$/\1/' <<<"$line")
        if [ "$level" -le 5 ]; then
          [ "$popup" = "${headlines[$level]}" ] || fail "play $played at level $level showed the lesson \"$popup\""
          [ "$dialogs" -eq 1 ] || fail "play $played at level $level showed $dialogs dialogs"
        fi
        if [ "$level" -le 4 ]; then
          [ "$metagame" -eq 0 ] || fail "the metagame loaded during level $level"
          [ -z "$lives" ] || [ "$now_lives" = "$lives" ] || fail "level $level cost a life ($lives to $now_lives)"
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
        popup=""
        dialogs=0
        metagame=0
        ;;
    esac
    # Level 5 is the first one played from the metagame.
    if [ "$level" -eq 5 ] && [ "$metagame" -gt 0 ]; then reached_metagame=1; fi
  done <"$log"
  [ "$losses_at_first" -gt 0 ] || fail "level 1 was never lost, so its restart was not seen"
  [ "$level" -gt "$last" ] || fail "the run ended at level $level, before level $last was won"
  [ "$reached_metagame" -eq 1 ] || fail "winning level 4 did not lead to the metagame"

}
