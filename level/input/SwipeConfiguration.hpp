#pragma once
// The main screen's swipe tuning; the input manager reads the two thresholds (percent of the
// main camera's pixel width) and the speed that separates slow from fast swipes.
#include <nlohmann/json.hpp>

namespace kq::lib::input {

struct SwipeConfiguration {
    float thresholdFastSwipe = 2.0f;
    float thresholdSlowSwipe = 4.0f;
    float slowSpeedBorder = 200.0f;  // pixels per second

    float ThresholdFastSwipe() const { return thresholdFastSwipe; }
    float ThresholdSlowSwipe() const { return thresholdSlowSwipe; }
    float SlowSpeedBorder() const { return slowSpeedBorder; }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SwipeConfiguration, thresholdFastSwipe, thresholdSlowSwipe,
                                                slowSpeedBorder)

}  // namespace kq::lib::input
