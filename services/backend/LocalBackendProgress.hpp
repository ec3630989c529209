#pragma once
// What the local backend keeps of the player: the main sequence's level, the best stars per level,
// their total and the first answer of every operation id it has served. It lives under one key of
// the player prefs, so a change and the answer that reports it are written together.
#include <map>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::services::backend {

struct LocalBackendProgress {
    // The prefs key of the record.
    static constexpr const char* PrefsKey = "KQ.QB.LocalBackend.Progress";
    // Where a stored record that cannot be read is moved before a fresh one starts.
    static constexpr const char* DamagedPrefsKey = "KQ.QB.LocalBackend.Progress.damaged";

    int TitleLevelNumber = 0;
    std::map<std::string, int> BestStars;  // level id -> most stars earned in one win
    int StarsTotal = 0;
    std::map<std::string, std::string> Answers;  // operationUid -> JSON of the first answer

    // The record in the current prefs store; a fresh one when none is stored. A stored text that
    // is not a record is logged and moved to DamagedPrefsKey, never dropped.
    static LocalBackendProgress Load();
    void Save() const;
};
QB_JSON_RECORD(LocalBackendProgress, TitleLevelNumber, BestStars, StarsTotal, Answers)

}  // namespace kq::services::backend
