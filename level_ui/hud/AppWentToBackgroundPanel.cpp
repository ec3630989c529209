/*
 * Pauses the level and shows a panel when the app goes to the background, and resumes on a touch
 * after the return. The background signal is subscribed only during a watch, which StartWatching
 * and StopWatching switch as level signals arrive. Going to the background leads to
 * OnWentToBackground, coming back to OnReturned, and Update then waits for the touch that calls
 * OnClicked. The pause subscription is dropped while the panel is up, so its own pausing and
 * resuming do not touch the watch.
 */
#include "level_ui/hud/AppWentToBackgroundPanel.hpp"

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/input/TouchInput.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
using Self = AppWentToBackgroundPanel;

// Watching does not start here but with the first signal bound to StartWatching, or with an
// unpause. Without a bus nothing is subscribed, so none of the signal handlers run.
void AppWentToBackgroundPanel::Construct(di::SignalBus* signalBus, bubbleshooter::LevelTimeManager* levelTimeManager,
                                         std::function<bool()> touchedThisFrame) {
    signalBus_ = signalBus;
    levelTimeManager_ = levelTimeManager;
    touchedThisFrame_ = std::move(touchedThisFrame);
    if (signalBus_ == nullptr) return;
    signalBus_->Subscribe<lib::AppReturnedFromBackgroundSignal>(this, &Self::OnReturned);
    ListenToPause(true);
    signalBus_->Subscribe<signals::IntroStateCompletedSignal>(this, &Self::StartWatching);
    signalBus_->Subscribe<lib::signals::FTUEStateLeaveSignal>(this, &Self::StartWatching);
    signalBus_->Subscribe<lib::signals::FTUEStateEnterSignal>(this, &Self::StopWatching);
    signalBus_->Subscribe<signals::LevelTimeUpSignal>(this, &Self::StopWatching);
    signalBus_->Subscribe<level::LevelCompleteSignal>(this, &Self::StopWatching);
    signalBus_->Subscribe<signals::OutOfBubblesSignal>(this, &Self::StopWatching);
    signalBus_->Subscribe<signals::EscortModeWinSequenceStartedSignal>(this, &Self::StopWatching);
}

void AppWentToBackgroundPanel::Construct(di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager) {
    Construct(&signalBus, levelTimeManager, [] {
        // The touch input is looked up on each call, and without one there is no touch.
        const ::input::TouchInput* touches = ::input::TouchInput::Instance();
        return touches != nullptr && !touches->Fingers().empty();
    });
}

void AppWentToBackgroundPanel::OnDestroy() {
    if (signalBus_ == nullptr || signalBus_->IsEnded()) return;
    // This call and the next go by their flags, so only a subscription that exists is removed.
    StopWatching();
    ListenToPause(false);
    signalBus_->TryUnsubscribe<lib::AppReturnedFromBackgroundSignal>(this, &Self::OnReturned);
    signalBus_->TryUnsubscribe<signals::IntroStateCompletedSignal>(this, &Self::StartWatching);
    signalBus_->TryUnsubscribe<lib::signals::FTUEStateLeaveSignal>(this, &Self::StartWatching);
    signalBus_->TryUnsubscribe<lib::signals::FTUEStateEnterSignal>(this, &Self::StopWatching);
    signalBus_->TryUnsubscribe<signals::LevelTimeUpSignal>(this, &Self::StopWatching);
    signalBus_->TryUnsubscribe<level::LevelCompleteSignal>(this, &Self::StopWatching);
    signalBus_->TryUnsubscribe<signals::OutOfBubblesSignal>(this, &Self::StopWatching);
    signalBus_->TryUnsubscribe<signals::EscortModeWinSequenceStartedSignal>(this, &Self::StopWatching);
}

void AppWentToBackgroundPanel::StartWatching() {
    // At most one subscription: an earlier one is removed first.
    StopWatching();
    signalBus_->Subscribe<lib::AppWentToBackgroundSignal>(this, &Self::OnWentToBackground);
    watching_ = true;
}

void AppWentToBackgroundPanel::StopWatching() {
    // Several signals can end a watch one after another; the flag leaves the later ones without
    // effect.
    if (!watching_) return;
    signalBus_->TryUnsubscribe<lib::AppWentToBackgroundSignal>(this, &Self::OnWentToBackground);
    watching_ = false;
}

void AppWentToBackgroundPanel::ListenToPause(bool listen) {
    if (listen == listeningToPause_) return;
    listeningToPause_ = listen;
    if (listen) {
        signalBus_->Subscribe<signals::GamePausedSignal>(this, &Self::OnGamePaused);
    } else {
        signalBus_->TryUnsubscribe<signals::GamePausedSignal>(this, &Self::OnGamePaused);
    }
}

// An unpause starts the watch even if none was running before the pause.
void AppWentToBackgroundPanel::OnGamePaused(const signals::GamePausedSignal& signal) {
    if (signal.IsPaused) {
        StopWatching();
    } else {
        StartWatching();
    }
}

void AppWentToBackgroundPanel::OnWentToBackground() {
    // Reset before the early return, so a second trip to the background while the panel is up
    // makes touches wait for the new return.
    returnedFromBackground_ = false;
    framesUntilReturned_ = -1;
    if (levelTimeManager_ == nullptr || levelTimeManager_->IsPaused()) return;
    ListenToPause(false);  // its own pause must not end the watch
    if (panel != nullptr) panel->SetActive(true);
    levelTimeManager_->SetPaused(true, true);
}

// A return with no panel up is ignored.
void AppWentToBackgroundPanel::OnReturned() {
    if (IsShown()) framesUntilReturned_ = 1;
}

void AppWentToBackgroundPanel::Update() {
    if (!IsShown()) return;
    // After OnReturned sets 1, the next Update counts it to 0 and leaves without looking at
    // touches; the Update after that is the first to accept one. At -1 no countdown runs.
    if (framesUntilReturned_ > 0 && --framesUntilReturned_ == 0) {
        returnedFromBackground_ = true;  // from the next frame on a touch counts
        return;
    }
    if (returnedFromBackground_ && touchedThisFrame_ && touchedThisFrame_()) OnClicked();
}

void AppWentToBackgroundPanel::OnClicked() {
    // The level resumes while pause signals are still unheard; listening starts again only
    // afterwards.
    if (levelTimeManager_ != nullptr) levelTimeManager_->SetPaused(false, true);
    if (panel != nullptr) panel->SetActive(false);
    returnedFromBackground_ = false;
    ListenToPause(true);
    signalBus_->Fire(lib::audio::PlayAudioButtonEventSignal(lib::audio::ButtonType::Generic));
}

}  // namespace kq::qb::level_ui
