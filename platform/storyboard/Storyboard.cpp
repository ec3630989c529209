/*
 * Ties a storyboard's data to a navigator and starts its first screen at most once, provided Setup
 * ran first.
 */
#include "platform/storyboard/Storyboard.hpp"

#include "platform/engine/Log.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/tween/Tweens.hpp"

namespace storyboard {

void Storyboard::Setup(Navigator& navigator, StoryboardData data) {
    navigator_ = &navigator;
    data_ = std::move(data);
}

void Storyboard::PresentInitial() {
    if (presented_) return;
    if (navigator_ == nullptr) {
        engine::Log::Error("The storyboard on '" + GetGameObject().Name() + "' has no data to present.");
        return;
    }
    // Set before the navigator is called, so a handler that calls PresentInitial again during the
    // presentation returns early.
    presented_ = true;
    initial_ = engine::ObjectRef<CanvasController>(navigator_->PresentInitial(*this));
}

void Storyboard::PresentInitialSoon() {
    tween::DelayedCall(0.0f, [this] { PresentInitial(); }).SetLink(Token());
}

}  // namespace storyboard
