#pragma once
// The records of the level-completed and level-failed server functions, sent and answered as JSON
// objects whose members are the field names.
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/GetLivesDataResult.hpp"
#include "foundation/backend/JsonDocument.hpp"
#include "foundation/backend/StatisticValue.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::playfab {

struct LevelCompletedRequest {
    // The full type name keying the stored copy of the request.
    static constexpr const char* FullTypeName = "KQ.QB.PlayFab.LevelCompletedRequest";

    std::string levelId;
    int starsEarned = 0;
    std::optional<std::string> eventId;
    int collectiblesAmount = 0;
    std::optional<std::string> challengeId;
    std::string operationUid;

    bool operator==(const LevelCompletedRequest&) const = default;
};
QB_JSON_RECORD(LevelCompletedRequest, levelId, starsEarned, eventId, collectiblesAmount, challengeId, operationUid)

struct LevelCompletedResult {
    bool actionResult = false;
    lib::backend::GetLivesDataResult livesData;
    std::vector<lib::backend::StatisticValue> playerStatistics;
    int starsTotal = 0;
};
QB_JSON_RECORD(LevelCompletedResult, actionResult, livesData, playerStatistics, starsTotal)

struct LevelFailedRequest : lib::backend::EmptyRecord {
    static constexpr const char* FullTypeName = "KQ.QB.PlayFab.LevelFailedRequest";
    bool operator==(const LevelFailedRequest&) const = default;
};

struct LevelFailedResult {
    std::vector<lib::backend::StatisticValue> playerStatistics;
};
QB_JSON_RECORD(LevelFailedResult, playerStatistics)

}  // namespace kq::qb::playfab
