/*
 * Holds back the step to the result popup until the label animation, the level result and the
 * result-screen state have all come. Construct takes over conditions already recorded, and the two
 * signal handlers fill in the others. ClosePopup then performs the transition at once or leaves it
 * to the WaitForResult routine. During the transition the stored result is handed to the result
 * popup.
 */
#include "level_ui/popups/LevelCompletePopupCanvasController.hpp"

#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "level_ui/popups/LevelResultPopupCanvasController.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
using Self = LevelCompletePopupCanvasController;

void LevelCompletePopupCanvasController::Construct(di::SignalBus& signalBus, LevelResultsRecorder* recorder) {
    // A second call changes nothing, so neither handler is subscribed twice.
    if (signalBus_ != nullptr) return;
    signalBus_ = &signalBus;
    if (recorder != nullptr) {
        levelResultsSignal_ = recorder->LevelResults();
        isLevelResultState_ = recorder->ResultScreenStateEntered();
    }
    if (!levelResultsSignal_) signalBus_->Subscribe<signals::LevelResultsSignal>(this, &Self::OnLevelResults);
    if (!isLevelResultState_) {
        signalBus_->Subscribe<signals::LevelResultScreenStateEnteredSignal>(this, &Self::OnLevelResultScreenStateEntered);
    }
}

void LevelCompletePopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    if (levelCompletePopupView != nullptr) {
        const engine::LifetimeToken token = Token();
        levelCompletePopupView->OnAnimationFinished = [this, token] {
            if (token.Alive()) ClosePopup();
        };
    }
}

void LevelCompletePopupCanvasController::OnDestroy() {
    Unsubscribe();
    // The view's callback points back at this controller, so it is taken away before the base
    // class tears down.
    if (levelCompletePopupView != nullptr) levelCompletePopupView->OnAnimationFinished = nullptr;
    BaseCanvasController::OnDestroy();
}

void LevelCompletePopupCanvasController::Unsubscribe() {
    if (signalBus_ == nullptr || signalBus_->IsEnded()) return;
    // Both are tried whether or not Construct subscribed them, and also after a handler has
    // already dropped its own subscription.
    signalBus_->TryUnsubscribe<signals::LevelResultsSignal>(this, &Self::OnLevelResults);
    signalBus_->TryUnsubscribe<signals::LevelResultScreenStateEnteredSignal>(this, &Self::OnLevelResultScreenStateEntered);
}

void LevelCompletePopupCanvasController::OnLevelResults(const signals::LevelResultsSignal& signal) {
    // Dropping the subscription first makes this one-shot: the first result is kept and a later
    // signal does not overwrite it.
    signalBus_->TryUnsubscribe<signals::LevelResultsSignal>(this, &Self::OnLevelResults);
    levelResultsSignal_ = signal;
}

void LevelCompletePopupCanvasController::OnLevelResultScreenStateEntered() {
    signalBus_->TryUnsubscribe<signals::LevelResultScreenStateEnteredSignal>(this, &Self::OnLevelResultScreenStateEntered);
    isLevelResultState_ = true;
}

void LevelCompletePopupCanvasController::ClosePopup() {
    // A finished label must not start a second routine or a second transition. fired_ keeps what
    // the transition call returned, so after a false a further ClosePopup may try again.
    if (fired_ || waiting_) return;
    if (IsLevelResultAvailable()) {
        fired_ = PerformTransitionWithIdentifier(TRANSITION_LEVEL_COMPLETE_LEVEL_RESULT);
        return;
    }
    waiting_ = true;
    StartRoutine(WaitForResult());
}

engine::Routine LevelCompletePopupCanvasController::WaitForResult() {
    co_await engine::WaitUntil{[this] { return IsLevelResultAvailable(); }};
    waiting_ = false;
    fired_ = PerformTransitionWithIdentifier(TRANSITION_LEVEL_COMPLETE_LEVEL_RESULT);
}

void LevelCompletePopupCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    BaseCanvasController::PrepareForStoryboardTransition(transition);
    if (auto* result = dynamic_cast<LevelResultPopupCanvasController*>(transition.destination)) {
        // ClosePopup and the routine get here with a result set; the check covers a transition
        // performed in another way.
        if (levelResultsSignal_) result->Setup(*levelResultsSignal_);
    }
}

}  // namespace kq::qb::level_ui
