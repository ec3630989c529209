#pragma once
// Timings of the level's intro, in seconds: the camera scroll, the game-mode badge, the level
// character's entrance and the HUD that follows.
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class IntroSequenceConfiguration {
public:
    float delayBeforeIntroStart = 0.0f;  // wait before the camera intro starts
    float gameModeSwipeInTime = 0.0f;    // fly-in of the game-mode badge
    float gameModeLabelFreezeTime = 0.0f;
    float gameModeSwipeOutTime = 0.0f;
    float gameModeDelayToSequenceEndAfterFlyOutStart = 0.0f;
    // Above 0 the character intro ends this long after it started; otherwise it waits for the
    // character's intro animation to end.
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
