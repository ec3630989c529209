#pragma once
// The main screen's swipe tuning; the input manager reads the two thresholds (percent of the
// main camera's pixel width) and the speed that separates slow from fast swipes. Authored as the
// asset "SwipeConfiguration" of the common configuration bundle. The asset also carries the strip's
// snapping tunables below; they are read and kept with the asset, but no rule of the strip uses
// them (it snaps with its fixed 0.35 s move and its half-screen tolerance).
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
    float horizontalSnapSpeed = 10.0f;
    float slowSpeedDistanceRequired = 0.5f;
    float fastSpeedDistanceRequired = 0.1f;
    float moveToleranceBeforeSnapping = 0.05f;
    float closeToEndDistanceSideDivider = 4.0f;
    float slowestSpeedDivider = 2.0f;
    float slowestSpeedDividerForSnappingBack = 4.0f;
    float speedLerpDelta = 0.1f;
    float speedLerpDeltaForSnappingBack = 0.2f;

    float ThresholdFastSwipe() const { return thresholdFastSwipe; }
    float ThresholdSlowSwipe() const { return thresholdSlowSwipe; }
    float SlowSpeedBorder() const { return slowSpeedBorder; }

    // Registers the class (and its asset name) for the configuration provider.
    static void Register(registry::ClassRegistry& registry);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SwipeConfiguration, thresholdFastSwipe, thresholdSlowSwipe,
                                                slowSpeedBorder, horizontalSnapSpeed, slowSpeedDistanceRequired,
                                                fastSpeedDistanceRequired, moveToleranceBeforeSnapping,
                                                closeToEndDistanceSideDivider, slowestSpeedDivider,
                                                slowestSpeedDividerForSnappingBack, speedLerpDelta,
                                                speedLerpDeltaForSnappingBack)
QB_JSON_RECORD(SwipeConfiguration, thresholdFastSwipe, thresholdSlowSwipe, slowSpeedBorder, horizontalSnapSpeed,
               slowSpeedDistanceRequired, fastSpeedDistanceRequired, moveToleranceBeforeSnapping,
               closeToEndDistanceSideDivider, slowestSpeedDivider, slowestSpeedDividerForSnappingBack, speedLerpDelta,
               speedLerpDeltaForSnappingBack)

}  // namespace kq::lib::input
