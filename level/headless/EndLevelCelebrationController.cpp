/*
 * Runs the win celebration as a chain in which each step does its work and schedules the next
 * after its own duration. The launch step is the exception: its delay starts only when the launch
 * hook reports completion. The delayed calls carry the lifetime token, which ties the chain to
 * this controller.
 */
#include "level/headless/EndLevelCelebrationController.hpp"

#include <memory>

#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

void EndLevelCelebrationController::StartSequence() {
    if (started_) return;
    started_ = true;
    signalBus_.Fire(signals::LevelCompleteLabelStateEnteredSignal{});
    presentation_.After(timings_.labelAnimationStateDuration, [this] { CharacterStep(); }, lifetime_.Token());
}

void EndLevelCelebrationController::CharacterStep() {
    if (characterWinAnimation_) characterWinAnimation_();
    presentation_.After(timings_.grulkAnimationStateDuration, [this] { HopperStep(); }, lifetime_.Token());
}

void EndLevelCelebrationController::HopperStep() {
    // The flag is shared because copies of the callback must agree that it ran; a repeated
    // completion would otherwise schedule the result step twice.
    auto afterLaunch = [this, owner = lifetime_.Token(), done = std::make_shared<bool>(false)] {
        // The hook may hold the callback longer than the controller lives, so the token is checked
        // before any member is used.
        if (!owner.Alive() || *done) return;
        *done = true;
        presentation_.After(timings_.hopperAnimationStateDuration, [this] { ResultStep(); }, lifetime_.Token());
    };
    if (launchRemainingBubbles_) {
        launchRemainingBubbles_(afterLaunch);
    } else {
        afterLaunch();
    }
}

void EndLevelCelebrationController::ResultStep() {
    signalBus_.Fire(signals::LevelResultScreenStateEnteredSignal{});
    presentation_.After(timings_.resultPanelStateDuration, [this] { onFinish_.Invoke(); }, lifetime_.Token());
}

}  // namespace kq::qb::bubbleshooter
