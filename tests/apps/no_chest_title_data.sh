# Sourced by the tests that start the game at main level index 4 but are not about its level chest:
# the level-5 chest of the title data waits there on the main screen for the player to open it.
# no_chest_title_data FILE writes the content's title data without its level chests to FILE.
no_chest_title_data() {
  python3 - "$(dirname "${BASH_SOURCE[0]}")/../../content/server/title-data.json" "$1" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
chests = json.loads(data["KQ.QB.PlayFab.RewardChestsConfiguration"])
chests.pop("levelChests", None)
data["KQ.QB.PlayFab.RewardChestsConfiguration"] = json.dumps(chests)
json.dump(data, open(sys.argv[2], "w"))
PY
}
