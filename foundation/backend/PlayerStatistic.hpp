#pragma once
// The backend's player statistics. Each value's name is the statistic's name on the backend,
// matched without regard to case when statistics arrive.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::backend {

enum class PlayerStatistic : std::int32_t {
    TitleConsecutiveWins = 0,
    LastWinDate = 1,
    LastFailDate = 2,
    TitleLevelNumber = 3,  // the main sequence's current level, from 0
    EventLevelNumber = 4,
    EventCollectiblesCount = 5,
    EventRewardsClaimed = 6,
    ChallengeConsecutiveWins = 7,
};
QB_ENUM_NAMES(PlayerStatistic, TitleConsecutiveWins, LastWinDate, LastFailDate, TitleLevelNumber, EventLevelNumber,
              EventCollectiblesCount, EventRewardsClaimed, ChallengeConsecutiveWins)

}  // namespace kq::lib::backend
