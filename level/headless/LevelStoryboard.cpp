/*
 * Announces the loaded storyboard at most once, from a zero-delay call linked to its lifetime
 * instead of directly inside Initialize.
 */
#include "level/headless/LevelStoryboard.hpp"

#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

void LevelStoryboard::Initialize() {
    tween::DelayedCall(0.0f, [this] { PresentRootScreen(); }).SetLink(lifetime_.Token());
}

void LevelStoryboard::PresentRootScreen() {
    if (presented_) return;
    presented_ = true;
    signalBus_.Fire(lib::signals::UiStoryboardLoadedSignal{});
}

}  // namespace kq::qb::bubbleshooter
