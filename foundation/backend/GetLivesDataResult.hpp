#pragma once
// The backend's lives record: lives now, the cap, and the durations (seconds) to the next life, to
// the end of unlimited lives (0 when none) and to full lives.
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct GetLivesDataResult {
    int amount = 0;
    int maxLives = 0;
    int secondsToNextLife = 0;
    int unlimitedLivesDuration = 0;
    int secondsToFullLives = 0;

    bool operator==(const GetLivesDataResult&) const = default;
};
QB_JSON_RECORD(GetLivesDataResult, amount, maxLives, secondsToNextLife, unlimitedLivesDuration, secondsToFullLives)

}  // namespace kq::lib::backend
