#pragma once
// The main screen's swipe tuning; the input manager reads the two thresholds (percent of the
// main camera's pixel width) and the speed that separates slow from fast swipes. Authored as the
// asset "SwipeConfiguration" of the common configuration bundle.
#include <nlohmann/json.hpp>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::input {

struct SwipeConfiguration : configuration::IAssetConfiguration {
    static constexpr const char* FullName = "KQ.Lib.Input.SwipeConfiguration";

    SwipeConfiguration() = default;
    SwipeConfiguration(float fast, float slow, float border)
        : thresholdFastSwipe(fast), thresholdSlowSwipe(slow), slowSpeedBorder(border) {}

    float thresholdFastSwipe = 2.0f;
    float thresholdSlowSwipe = 4.0f;
    float slowSpeedBorder = 200.0f;  // pixels per second

    float ThresholdFastSwipe() const { return thresholdFastSwipe; }
    float ThresholdSlowSwipe() const { return thresholdSlowSwipe; }
    float SlowSpeedBorder() const { return slowSpeedBorder; }

    // Registers the class (and its asset name) for the configuration provider.
    static void Register(registry::ClassRegistry& registry);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SwipeConfiguration, thresholdFastSwipe, thresholdSlowSwipe,
                                                slowSpeedBorder)
QB_JSON_RECORD(SwipeConfiguration, thresholdFastSwipe, thresholdSlowSwipe, slowSpeedBorder)

}  // namespace kq::lib::input
