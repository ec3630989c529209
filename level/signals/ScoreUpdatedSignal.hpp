#pragma once
// Level bus: the score and the progress towards the last star (0..1).
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct ScoreUpdatedSignal {
    std::int32_t Score = 0;
    float ProgressToMaxStars = 0.0f;
};

}  // namespace kq::lib::bubbleshooter::signals
