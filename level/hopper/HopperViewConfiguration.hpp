#pragma once
// Layout and swap timing of the launcher view.
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

class HopperViewConfiguration {
public:
    float spriteRadius = 1.5f;                  // radius of the slot circle, world units
    float angle2Slots = 40.0f;                  // degrees from straight down of slot 1 with two slots
    float angle3Slots = 60.0f;                  // the same with three slots
    float primaryScale = 1.0f;                  // scale of slot 0
    float nonPrimaryScale = 0.6f;               // scale of the other slots
    tween::Ease twoBubblesRotationEasing = tween::Ease::Linear;
    float twoBubblesRotationDuration = 0.2f;    // seconds
    float twoBubblesRotationAngle = 60.0f;      // tilt of the swap's turning axis, degrees

    float SpriteRadius() const { return spriteRadius; }
    float Angle2Slots() const { return angle2Slots; }
    float Angle3Slots() const { return angle3Slots; }
    float PrimaryScale() const { return primaryScale; }
    float NonPrimaryScale() const { return nonPrimaryScale; }
    tween::Ease TwoBubblesRotationEasing() const { return twoBubblesRotationEasing; }
    float TwoBubblesRotationDuration() const { return twoBubblesRotationDuration; }
    float TwoBubblesRotationAngle() const { return twoBubblesRotationAngle; }
};

QB_JSON_RECORD(HopperViewConfiguration, spriteRadius, angle2Slots, angle3Slots, primaryScale, nonPrimaryScale,
               twoBubblesRotationEasing, twoBubblesRotationDuration, twoBubblesRotationAngle)

}  // namespace kq::qb::bubbleshooter
