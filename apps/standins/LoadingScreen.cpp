/*
 * Splits showing and hiding into an immediate half, which flips isShown_, and a coroutine that
 * finishes one frame later. Construct must run before either call, since both use the pointers it
 * stores.
 */
#include "apps/standins/LoadingScreen.hpp"

#include "foundation/signals/ChangeInputStateSignal.hpp"

namespace kq::standins {

using lib::signals::ChangeInputStateSignal;
using Event = lib::signals::LoadingScreenSignal::Event;

LoadingScreen::LoadingScreen()
    : StandIn("the loading canvas (shows and hides a frame apart, locking input meanwhile)") {}

void LoadingScreen::Construct(di::SignalBus& signalBus, lib::coroutines::ICoroutineService& coroutines) {
    signalBus_ = &signalBus;
    coroutines_ = &coroutines;
}

void LoadingScreen::ShowLoadingScreen(std::function<void()> didAppear) {
    if (isShown_) return;
    signalBus_->Fire(ChangeInputStateSignal(false));
    Fire(Event::WillAppear);
    // Set before the coroutine starts, so a second call in the same frame returns early and input
    // is not locked twice.
    isShown_ = true;
    coroutines_->StartCoroutine(AppearNextFrame(std::move(didAppear), lifetime_.Token()));
}

void LoadingScreen::HideLoadingScreen() {
    if (!isShown_) return;
    Fire(Event::WillHide);
    isShown_ = false;
    coroutines_->StartCoroutine(HideNextFrame(lifetime_.Token()));
}

engine::Routine LoadingScreen::AppearNextFrame(std::function<void()> didAppear, engine::LifetimeToken alive) {
    co_await engine::NextFrame{};
    // The token is a parameter, kept in the coroutine's own frame, so it can be checked before any
    // member is touched.
    if (alive.Expired()) co_return;
    Fire(Event::DidAppear);
    if (didAppear) didAppear();
}

engine::Routine LoadingScreen::HideNextFrame(engine::LifetimeToken alive) {
    co_await engine::NextFrame{};
    if (alive.Expired()) co_return;
    // Input is unlocked first, so DidHide listeners find this lock already released.
    signalBus_->Fire(ChangeInputStateSignal(true));
    Fire(Event::DidHide);
}

void LoadingScreen::Fire(Event event) { signalBus_->Fire(lib::signals::LoadingScreenSignal(event)); }

}  // namespace kq::standins
