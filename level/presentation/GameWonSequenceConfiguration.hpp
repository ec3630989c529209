/*
 * Gathers the settings of the win sequence as plain data. One small struct describes a blur layer
 * and is used twice, for background and foreground, so the two can be tuned apart. The class hands
 * out its strings, curves and layer setups by const reference, so such a reference is valid only
 * as long as the configuration lives. The struct's JSON record stands before the class that
 * contains it, and each record names its type's fields again.
 */
#pragma once
// The parameters of the win sequence: camera heights and eases, state durations, the blur
// transition, and the fades of the board's end graphics and the escort barrier. Durations in
// seconds, heights in world units.
#include <string>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

// Stretch and scroll of one layer of the blur transition.
struct BlurTransitionEffectSetup {
    // Start and end both default to 0, so a layer left unconfigured has no change in stretch or
    // scroll.
    float startStretch = 0.0f;
    float endStretch = 0.0f;
    float startScroll = 0.0f;
    float endScroll = 0.0f;

    float StartStretch() const { return startStretch; }
    float EndStretch() const { return endStretch; }
    float StartScroll() const { return startScroll; }
    float EndScroll() const { return endScroll; }
};
QB_JSON_RECORD(BlurTransitionEffectSetup, startStretch, endStretch, startScroll, endScroll)

class GameWonSequenceConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    // The two camera heights are independent values; nothing here requires the final one to lie
    // above the intermediate one.
    float cameraIntermediatePositionHeight = 0.0f;
    float cameraFinalPositionHeight = 0.0f;
    // Intro and outro are set separately throughout: each has its own duration, camera ease and
    // opacity curve, so tuning one leaves the other as it was.
    float endLevelTransitionIntroDuration = 0.0f;
    float endLevelTransitionOutroDuration = 0.0f;
    tween::Ease cameraEasingIntro = tween::Ease::Linear;
    tween::Ease cameraEasingOutro = tween::Ease::Linear;
    // Each state has its own length, and none is derived from another or from the transition
    // durations above.
    float labelAnimationStateDuration = 0.0f;
    float grulkAnimationStateDuration = 0.0f;
    float hopperAnimationStateDuration = 0.0f;  // the state that launches the leftover bubbles
    float resultPanelStateDuration = 0.0f;
    // This switch is stored apart from the template name below; filling in the name does not
    // change the flag.
    bool useBlurTransitionEffect = false;
    std::string blurTransitionPrefab;  // template asset name
    // Unlike the eases, which start as Linear, the opacity curves are given no explicit shape
    // here.
    lib::curves::AnimationCurve opacityOverDurationIntro;
    lib::curves::AnimationCurve opacityOverDurationOutro;
    BlurTransitionEffectSetup backgroundSetupSettings;
    BlurTransitionEffectSetup foregroundSetupSettings;
    std::string bubbleParticlesBurst;  // particle-system template asset name
    float wideScreenBorderFadeDuration = 0.0f;
    float rackEndFadeDuration = 0.0f;
    // The barrier's fade and move are timed separately: with a fade of 0.5 and a move of 1.0
    // started together, the fade would end halfway through the move.
    float rackBarrierFadeDuration = 0.0f;
    // Distance and duration together set the average speed: 3 units in 1.5 seconds is 2 per
    // second, so changing one alone also changes the pace.
    float rackBarrierMoveDistance = 0.0f;
    float rackBarrierMoveDuration = 0.0f;
    tween::Ease rackBarrierMoveEasing = tween::Ease::Linear;

    float CameraIntermediatePositionHeight() const { return cameraIntermediatePositionHeight; }
    float CameraFinalPositionHeight() const { return cameraFinalPositionHeight; }
    float EndLevelTransitionIntroDuration() const { return endLevelTransitionIntroDuration; }
    float EndLevelTransitionOutroDuration() const { return endLevelTransitionOutroDuration; }
    tween::Ease CameraEasingIntro() const { return cameraEasingIntro; }
    tween::Ease CameraEasingOutro() const { return cameraEasingOutro; }
    float LabelAnimationStateDuration() const { return labelAnimationStateDuration; }
    float GrulkAnimationStateDuration() const { return grulkAnimationStateDuration; }
    float HopperAnimationStateDuration() const { return hopperAnimationStateDuration; }
    float ResultPanelStateDuration() const { return resultPanelStateDuration; }
    bool UseBlurTransitionEffect() const { return useBlurTransitionEffect; }
    const std::string& BlurTransitionPrefab() const { return blurTransitionPrefab; }
    const lib::curves::AnimationCurve& OpacityOverDurationIntro() const { return opacityOverDurationIntro; }
    const lib::curves::AnimationCurve& OpacityOverDurationOutro() const { return opacityOverDurationOutro; }
    const BlurTransitionEffectSetup& BackgroundSetupSettings() const { return backgroundSetupSettings; }
    const BlurTransitionEffectSetup& ForegroundSetupSettings() const { return foregroundSetupSettings; }
    const std::string& BubbleParticlesBurst() const { return bubbleParticlesBurst; }
    float WideScreenBorderFadeDuration() const { return wideScreenBorderFadeDuration; }
    float RackEndFadeDuration() const { return rackEndFadeDuration; }
    float RackBarrierFadeDuration() const { return rackBarrierFadeDuration; }
    float RackBarrierMoveDistance() const { return rackBarrierMoveDistance; }
    float RackBarrierMoveDuration() const { return rackBarrierMoveDuration; }
    tween::Ease RackBarrierMoveEasing() const { return rackBarrierMoveEasing; }
};
// A field added to the class must be added to this list too, or the JSON record does not include
// it.
QB_JSON_RECORD(GameWonSequenceConfiguration, cameraIntermediatePositionHeight, cameraFinalPositionHeight,
               endLevelTransitionIntroDuration, endLevelTransitionOutroDuration, cameraEasingIntro, cameraEasingOutro,
               labelAnimationStateDuration, grulkAnimationStateDuration, hopperAnimationStateDuration,
               resultPanelStateDuration, useBlurTransitionEffect, blurTransitionPrefab, opacityOverDurationIntro,
               opacityOverDurationOutro, backgroundSetupSettings, foregroundSetupSettings, bubbleParticlesBurst,
               wideScreenBorderFadeDuration, rackEndFadeDuration, rackBarrierFadeDuration, rackBarrierMoveDistance,
               rackBarrierMoveDuration, rackBarrierMoveEasing)

}  // namespace kq::qb::bubbleshooter
