#pragma once
// The signals of the level character's power on the board: the power's set-up, the charge bar's
// updates, its discharge and the purchase of an extra charge.
#include <cstdint>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

// The level's power was set up: its kind, its colour and the bubbles that fill its bar.
class GrulkPowerConfigUpdatedSignal {
public:
    GrulkPowerConfigUpdatedSignal(GrulkPowerType powerType, lib::rack::BubbleColor powerColor, std::int32_t bubblesToCharge)
        : PowerType(powerType), PowerColor(powerColor), BubblesToCharge(bubblesToCharge) {}
    const GrulkPowerType PowerType;
    const lib::rack::BubbleColor PowerColor;
    const std::int32_t BubblesToCharge;
};

}  // namespace kq::qb::bubbleshooter::grulkpowers

namespace kq::qb::level {

// The power's charge changed (or was confirmed): read by the charge bar and the level character.
class ChargesUpdateSignal {
public:
    ChargesUpdateSignal(std::int32_t currentCharge, std::int32_t previousCharge, std::int32_t maxCharge)
        : CurrentCharge(currentCharge), PreviousCharge(previousCharge), MaxCharge(maxCharge) {}
    const std::int32_t CurrentCharge;
    const std::int32_t PreviousCharge;
    const std::int32_t MaxCharge;
};

// The player used the charged power (fired by the charge bar).
struct PowerChargeDischargeSignal {};

// An extra charge was bought: the bar fills at once.
struct GrulkPowerExtraChargeBuySignal {};

}  // namespace kq::qb::level
