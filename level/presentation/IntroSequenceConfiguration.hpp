#pragma once
// Timing of the level intro, in seconds.
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class IntroSequenceConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    float delayBeforeIntroStart = 0.0f;       // before the camera intro starts
    float gameModeSwipeInTime = 0.0f;         // fly-in of the game-mode badge
    float gameModeLabelFreezeTime = 0.0f;     // the badge stays still
    float gameModeSwipeOutTime = 0.0f;        // fly-out of the badge
    float gameModeDelayToSequenceEndAfterFlyOutStart = 0.0f;
    // Above 0: the character intro ends this long after it started; else when its animation ends.
    float delayAfterGrulkAnimationStarted = 0.0f;
    float delayBeforeTopUiAppear = 0.0f;
    float delayBeforeChargeBarShowsUp = 0.0f;

    float DelayBeforeIntroStart() const { return delayBeforeIntroStart; }
    float GameModeSwipeInTime() const { return gameModeSwipeInTime; }
    float GameModeLabelFreezeTime() const { return gameModeLabelFreezeTime; }
    float GameModeSwipeOutTime() const { return gameModeSwipeOutTime; }
    float GameModeDelayToSequenceEndAfterFlyOutStart() const { return gameModeDelayToSequenceEndAfterFlyOutStart; }
    float DelayAfterGrulkAnimationStarted() const { return delayAfterGrulkAnimationStarted; }
    float DelayBeforeTopUiAppear() const { return delayBeforeTopUiAppear; }
    float DelayBeforeChargeBarShowsUp() const { return delayBeforeChargeBarShowsUp; }
};
QB_JSON_RECORD(IntroSequenceConfiguration, delayBeforeIntroStart, gameModeSwipeInTime, gameModeLabelFreezeTime,
               gameModeSwipeOutTime, gameModeDelayToSequenceEndAfterFlyOutStart, delayAfterGrulkAnimationStarted,
               delayBeforeTopUiAppear, delayBeforeChargeBarShowsUp)

}  // namespace kq::qb::bubbleshooter
