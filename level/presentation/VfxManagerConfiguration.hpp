#pragma once
// The tuning of the level's effects: the board's push and idle wobble, the pop wave, drops, freed
// critters, floating score labels, the leftover-bubble celebration, and the sub-configurations of
// highlights, character powers and rescued critters. Durations in seconds, distances in world
// units.
#include <string>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/presentation/ColorRemoverTrailVfxConfig.hpp"
#include "level/presentation/GrulkPowerVfxConfiguration.hpp"
#include "level/presentation/HighlightVfxConfiguration.hpp"
#include "level/presentation/IShaderGlobals.hpp"
#include "level/presentation/RescueCharacterVfxConfiguration.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

class VfxManagerConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    HighlightVfxConfiguration highlightVfxConfiguration;
    GrulkPowerVfxConfiguration grulkPowerVfxConfiguration;
    RescueCharacterVfxConfiguration rescueCharacterVfxConfiguration;
    float rackPushIntensity = 1.0f;
    float rackPushDuration = 0.3f;
    bool useAnimationCurve = false;  // rackPushEasingCurve instead of rackPushEasing
    tween::Ease rackPushEasing = tween::Ease::Linear;
    lib::curves::AnimationCurve rackPushEasingCurve = lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float rackIdleIntensity = 1.0f;
    float rackIdleFrequency = 5.0f;
    float rackIdleSpeed = 1.0f;
    float rackMatchDistanceDelay = 0.0f;  // seconds per world unit from the impact point
    float rackDropVerticalDistance = -3.0f;
    float rackDropRandomOffset = 1.0f;
    float rackDropDurationMin = 0.3f;
    float rackDropDurationMax = 0.5f;
    tween::Ease rackDropVerticalEasing = tween::Ease::OutQuad;
    float rackCritterFlyDurationMin = 0.3f;
    float rackCritterFlyDurationMax = 1.0f;
    float rackCritterFlyFreq = 1.0f;
    float rackCritterFlyRandomRight = 1.0f;
    float rackCritterFlyRandomUp = 1.0f;
    float rackCritterFlyRandomForward = 1.0f;
    float rackCritterFlySpeed = 10.0f;
    float rackCritterFlyAvoidCamera = 4.0f;
    lib::curves::AnimationCurve rackCritterFlySpeedOverTime;
    float rackCritterFlyDropAmplitude = 0.0f;
    lib::curves::AnimationCurve rackCritterFlyDropOverTime;
    float rackCritterShakeDuration = 0.3f;
    float rackCritterShakeStrength = 90.0f;
    float rackScoreVerticalMoveScale = 0.2f;
    float rackScoreVerticalMoveDuration = 0.3f;
    float rackScorePunchScale = 1.1f;
    float rackScorePunchDuration = 0.3f;
    int rackScorePunchVibrato = 10;
    float rackScorePunchElasticity = 1.0f;
    float rackScoreFadeDelay = 0.1f;
    float rackScoreFadeDuration = 0.5f;
    float rackScoreFontSize = 18.0f;
    float rackScoreOverlayOffsetDelay = 0.1f;
    std::string celebrationPrefab;  // template asset name
    engine::Vector3 celebrationOffset{};
    // The pause before the launch of leftover launcher bubble k (k >= 1), evaluated at k.
    lib::curves::AnimationCurve bubbleCelebrationDelayByAmount;
    float bubbleCelebrationDuration = 0.3f;
    float bubbleCelebrationLateral = 0.3f;
    float bubbleCelebrationVertical = 2.0f;
    lib::curves::AnimationCurve bubbleCelebrationTrajectory;
    bubbleshooter::ColorRemoverTrailVfxConfig colorRemoverTrailVfxConfig;

    const lib::curves::AnimationCurve& BubbleCelebrationDelayByAmount() const { return bubbleCelebrationDelayByAmount; }
    float BubbleCelebrationDuration() const { return bubbleCelebrationDuration; }
    float BubbleCelebrationLateral() const { return bubbleCelebrationLateral; }
    float BubbleCelebrationVertical() const { return bubbleCelebrationVertical; }
    const lib::curves::AnimationCurve& BubbleCelebrationTrajectory() const { return bubbleCelebrationTrajectory; }
    const bubbleshooter::ColorRemoverTrailVfxConfig& ColorRemoverTrailVfxConfig() const { return colorRemoverTrailVfxConfig; }

    // The delay of a cell's effect: its distance from the impact position times
    // rackMatchDistanceDelay, so effects spread out from where the shot hit.
    float GetMatchDelay(engine::Vector3 position, engine::Vector3 inputPosition) const;
    // Sets "_RackIdleIntensity", "_RackIdleFrequency" and "_RackIdleSpeed" to the idle wobble
    // values; the effect service calls it when it sets up its shaders.
    void SetupShaderGlobals(IShaderGlobals& globals) const;
};
QB_JSON_RECORD(VfxManagerConfiguration, highlightVfxConfiguration, grulkPowerVfxConfiguration,
               rescueCharacterVfxConfiguration, rackPushIntensity, rackPushDuration, useAnimationCurve, rackPushEasing,
               rackPushEasingCurve, rackIdleIntensity, rackIdleFrequency, rackIdleSpeed, rackMatchDistanceDelay,
               rackDropVerticalDistance, rackDropRandomOffset, rackDropDurationMin, rackDropDurationMax,
               rackDropVerticalEasing, rackCritterFlyDurationMin, rackCritterFlyDurationMax, rackCritterFlyFreq,
               rackCritterFlyRandomRight, rackCritterFlyRandomUp, rackCritterFlyRandomForward, rackCritterFlySpeed,
               rackCritterFlyAvoidCamera, rackCritterFlySpeedOverTime, rackCritterFlyDropAmplitude,
               rackCritterFlyDropOverTime, rackCritterShakeDuration, rackCritterShakeStrength,
               rackScoreVerticalMoveScale, rackScoreVerticalMoveDuration, rackScorePunchScale, rackScorePunchDuration,
               rackScorePunchVibrato, rackScorePunchElasticity, rackScoreFadeDelay, rackScoreFadeDuration,
               rackScoreFontSize, rackScoreOverlayOffsetDelay, celebrationPrefab, celebrationOffset,
               bubbleCelebrationDelayByAmount, bubbleCelebrationDuration, bubbleCelebrationLateral,
               bubbleCelebrationVertical, bubbleCelebrationTrajectory, colorRemoverTrailVfxConfig)

}  // namespace kq::qb::bubbleshooter
