/*
 * Passes a screen's transition and dismissal requests to its navigator, naming itself as the one
 * that asks, and looks up related screens, storyboard and canvas afresh on each call. The
 * navigator may be null, so each request tests it first.
 */
#include "platform/storyboard/CanvasController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "platform/ui/Canvas.hpp"

namespace storyboard {

bool CanvasController::PerformTransition(const std::string& identifier, std::function<void()> completion) {
    if (navigator_ == nullptr) {
        engine::Log::Error("The screen '" + screenName_ + "' cannot fire '" + identifier + "': it was not made by a navigator.");
        return false;
    }
    return navigator_->PerformTransition(*this, identifier, std::move(completion));
}

bool CanvasController::Dismiss(bool animated, std::function<void()> completion) {
    // Unlike PerformTransition this fails without a log entry, and the completion is not called.
    if (navigator_ == nullptr) return false;
    return navigator_->Dismiss(*this, animated, std::move(completion));
}

void CanvasController::DismissAllPresented(bool animated) {
    if (navigator_ != nullptr) navigator_->DismissAllPresented(*this, animated);
}

std::vector<CanvasController*> CanvasController::Children() const {
    std::vector<CanvasController*> alive;
    for (const auto& child : children_) {
        // A child whose reference gives null is left out, so the result can be shorter than
        // children_.
        if (CanvasController* c = child.Get()) alive.push_back(c);
    }
    return alive;
}

Storyboard* CanvasController::GetStoryboard() const {
    // Climbs to the topmost parent, so a nested screen reports the root's storyboard and not its
    // own.
    if (CanvasController* parent = parent_.Get()) return parent->GetStoryboard();
    return storyboard_.Get();
}

ui::Canvas* CanvasController::Canvas() const {
    if (auto* canvas = GetGameObject().GetComponent<ui::Canvas>()) return canvas;
    return GetGameObject().GetComponentInChildren<ui::Canvas>(true);
}

render::Camera* CanvasController::Camera() const {
    ui::Canvas* canvas = Canvas();
    // Null can mean either no canvas or a canvas without a world camera.
    return canvas != nullptr ? canvas->WorldCamera() : nullptr;
}

}  // namespace storyboard
