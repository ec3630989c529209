#pragma once
// The flight of a destroyed bubble of the charging colour to the character-power charge bar: per
// bubble colour its sprite and gradients (indexed by the colour's number; entry 0 is never flown),
// the flight's timing, ease and wobble, the trail and the bubble's tint ramp.
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/curves/Gradient.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

struct ChargeBarVfxColorConfig {
    std::string bubbleSprite;  // sprite asset name
    lib::curves::Gradient trailGradient;
    lib::curves::Gradient flareColorGradient;  // tints the bar's own particles, not the flight
    lib::curves::Gradient confettiColorGradient;
};
QB_JSON_RECORD(ChargeBarVfxColorConfig, bubbleSprite, trailGradient, flareColorGradient, confettiColorGradient)

class ChargeBarVfxConfig final : public lib::configuration::IAssetConfiguration {
public:
    std::vector<ChargeBarVfxColorConfig> colorConfigs;
    float moveAnimationDuration = 0.0f;  // seconds
    float trailDuration = 0.0f;          // seconds; also the wait after arrival before the trail stops
    float despawnDelay = 0.0f;           // seconds after arrival before the effect is returned
    lib::curves::AnimationCurve animationEasing = lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    lib::curves::AnimationCurve animationNoiseAmplitudeOverDuration;
    float animationNoiseFrequency = 0.0f;
    float animationNoiseDivergence = 0.0f;
    engine::Vector3 animationNoiseAmplitude{};
    float trailMinVertexDistance = 0.0f;
    float bubbleOverlayDuration = 0.0f;  // seconds
    engine::Color bubbleOverlayColor = engine::Color::White();
    lib::curves::AnimationCurve bubbleOverlayIntensityOverDuration;
    lib::curves::Gradient trailColorMultiplierOverDuration;

    const std::vector<ChargeBarVfxColorConfig>& ColorConfigs() const { return colorConfigs; }
    float MoveAnimationDuration() const { return moveAnimationDuration; }
    float TrailDuration() const { return trailDuration; }
    float DespawnDelay() const { return despawnDelay; }
    const lib::curves::AnimationCurve& AnimationEasing() const { return animationEasing; }
    const lib::curves::AnimationCurve& AnimationNoiseAmplitudeOverDuration() const {
        return animationNoiseAmplitudeOverDuration;
    }
    float AnimationNoiseFrequency() const { return animationNoiseFrequency; }
    float AnimationNoiseDivergence() const { return animationNoiseDivergence; }
    engine::Vector3 AnimationNoiseAmplitude() const { return animationNoiseAmplitude; }
    float TrailMinVertexDistance() const { return trailMinVertexDistance; }
    float BubbleOverlayDuration() const { return bubbleOverlayDuration; }
    engine::Color BubbleOverlayColor() const { return bubbleOverlayColor; }
    const lib::curves::AnimationCurve& BubbleOverlayIntensityOverDuration() const {
        return bubbleOverlayIntensityOverDuration;
    }
    const lib::curves::Gradient& TrailColorMultiplierOverDuration() const { return trailColorMultiplierOverDuration; }
};
QB_JSON_RECORD(ChargeBarVfxConfig, colorConfigs, moveAnimationDuration, trailDuration, despawnDelay, animationEasing,
               animationNoiseAmplitudeOverDuration, animationNoiseFrequency, animationNoiseDivergence,
               animationNoiseAmplitude, trailMinVertexDistance, bubbleOverlayDuration, bubbleOverlayColor,
               bubbleOverlayIntensityOverDuration, trailColorMultiplierOverDuration)

}  // namespace kq::qb::bubbleshooter
