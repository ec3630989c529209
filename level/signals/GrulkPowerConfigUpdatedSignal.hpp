#pragma once
// Level bus: the level's character power, its colour and the bubbles that charge it.
#include <cstdint>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"

namespace kq::lib::bubbleshooter::signals {

struct GrulkPowerConfigUpdatedSignal {
    qb::bubbleshooter::grulkpowers::GrulkPowerType PowerType = qb::bubbleshooter::grulkpowers::GrulkPowerType::None;
    lib::rack::BubbleColor PowerColor = lib::rack::BubbleColor::None;
    std::int32_t BubblesToCharge = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
