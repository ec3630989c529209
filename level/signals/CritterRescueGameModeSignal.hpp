#pragma once
// Level bus: the critters still to rescue and the level's total.
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct CritterRescueGameModeSignal {
    std::int32_t CrittersRemaining = 0;
    std::int32_t TotalCrittersToRescue = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
