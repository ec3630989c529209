/*
 * Matches a shade that loads asynchronously with a hide signal that may come before or after the
 * load ends. The show state counts its pending loads, holds the loaded shade by a checked
 * reference and gives that reference up when it starts the dismissal. Neither state waits: both
 * report themselves finished within Enter.
 */
#include "level_ui/tutorial/BackgroundShadeStates.hpp"

#include "foundation/signals/FTUEBackgroundHideSignal.hpp"
#include "level_ui/tutorial/FTUEBackgroundShadeCanvasController.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/storyboard/Navigator.hpp"

namespace kq::qb::ftue {

using lib::signals::FTUEBackgroundHideSignal;

BackgroundShadeShowState::BackgroundShadeShowState(di::SignalBus& signalBus, lib::configuration::ConfigsProvider* configsProvider,
                                                   lib::coroutines::ICoroutineService* coroutineService,
                                                   storyboard::Navigator* navigator)
    : signalBus_(signalBus),
      configuration_(ReadConfiguration(configsProvider)),
      coroutineService_(coroutineService),
      navigator_(navigator) {}

BackgroundShadeShowState::~BackgroundShadeShowState() {
    // Ended first, so that a load finishing later finds a dead token and does not touch this
    // state.
    lifetime_.End();
    if (subscribed_ && !signalBus_.IsEnded()) signalBus_.TryUnsubscribe<FTUEBackgroundHideSignal>(this, &BackgroundShadeShowState::OnHide);
}

void BackgroundShadeShowState::Enter() {
    if (!subscribed_) {
        // Subscribed once, before the shade exists, so that an early hide is not missed.
        signalBus_.Subscribe<FTUEBackgroundHideSignal>(this, &BackgroundShadeShowState::OnHide);
        subscribed_ = true;
    }
    if (navigator_ != nullptr) {
        // Counted before the request, so that a callback arriving within the call already finds
        // its load counted.
        ++loading_;
        navigator_->PresentAsRoot<FTUEBackgroundShadeCanvasController>(
            {}, [this, token = lifetime_.Token()](FTUEBackgroundShadeCanvasController* shade) {
                if (token.Alive()) OnShadeLoaded(shade);
            },
            true);
    }
    TakeFinished();
}

void BackgroundShadeShowState::OnShadeLoaded(FTUEBackgroundShadeCanvasController* shade) {
    // Lowered for a failed load too; otherwise a later hide would be remembered for a shade that
    // is not coming.
    --loading_;
    if (shade == nullptr) return;
    shade->SetAnimatorVendor(configuration_->TransitioningAnimatorVendor());
    backgroundShadeCanvas_ = engine::ObjectRef<FTUEBackgroundShadeCanvasController>(shade);
    if (hideRequested_) {
        hideRequested_ = false;
        DismissWhenSettled();
    }
}

void BackgroundShadeShowState::OnHide() {
    // With neither a shade nor a pending load the signal is ignored, so it cannot close a shade
    // shown later.
    if (backgroundShadeCanvas_.Get() == nullptr) {
        // Still loading: go as soon as it has loaded.
        if (loading_ > 0) hideRequested_ = true;
        return;
    }
    DismissWhenSettled();
}

void BackgroundShadeShowState::DismissWhenSettled() {
    engine::ObjectRef<FTUEBackgroundShadeCanvasController> shade = backgroundShadeCanvas_;
    // Given up before the wait, so a second hide signal finds no shade and starts no second
    // dismissal.
    backgroundShadeCanvas_ = {};
    auto dismiss = [shade]() mutable {
        // Checked again here because the shade may have been destroyed or dismissed during the
        // wait.
        if (auto* s = shade.Get(); s != nullptr && !s->Dismissed()) s->Dismiss(true, {});
    };
    // Without a coroutine service nothing can wait, so the shade is dismissed even in
    // mid-transition.
    if (coroutineService_ == nullptr || shade.Get() == nullptr || !shade.Get()->IsTransitioning()) {
        dismiss();
        return;
    }
    // The lambda captures nothing and takes its values as parameters: those are kept in the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    // It does not use this state either, so the state may go first.
    coroutineService_->StartCoroutine([](engine::ObjectRef<FTUEBackgroundShadeCanvasController> s, auto then) -> engine::Routine {
        while (s.Get() != nullptr && s.Get()->IsTransitioning()) co_await engine::NextFrame{};
        then();
    }(shade, dismiss));
}

void BackgroundShadeHideState::Enter() {
    signalBus_.Fire(FTUEBackgroundHideSignal{});
    TakeFinished();
}

}  // namespace kq::qb::ftue
