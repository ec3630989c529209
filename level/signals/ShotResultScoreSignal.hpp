#pragma once
// Level bus: the points of the last shot and its grade.
#include <cstdint>

#include "level/score/ShotResult.hpp"

namespace kq::lib::bubbleshooter::signals {

struct ShotResultScoreSignal {
    std::int32_t ShotScore = 0;
    bubbleshooter::ShotResult ShotResult = bubbleshooter::ShotResult::Fail;
};

}  // namespace kq::lib::bubbleshooter::signals
