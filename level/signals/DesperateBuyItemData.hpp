#pragma once
// What a continue item gives: extra launcher bubbles, extra seconds, character-power charges.
#include <cstdint>

namespace kq::lib::bubbleshooter {

struct DesperateBuyItemData {
    std::int32_t ExtraBubbles = 0;
    float ExtraTime = 0.0f;  // seconds
    std::int32_t GrulkPowers = 0;
};

}  // namespace kq::lib::bubbleshooter
