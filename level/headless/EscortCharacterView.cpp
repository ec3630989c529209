/*
 * Answers visibility and anchor queries for the character and times its animations with delayed
 * calls, linked to the component's token, that raise the completion events.
 */
#include "level/headless/EscortCharacterView.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

bool EscortCharacterView::IsVisible(const render::Camera* camera) const {
    if (camera == nullptr) return true;
    const engine::Vector3 v = camera->WorldToViewportPoint(GetTransform().Position());
    // The depth test rejects points behind the camera; a point at (0.5, 1.2) fails on y, being
    // above the view.
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

void EscortCharacterView::PlayFailAnimation() {
    ++failAnimations_;
    ::tween::DelayedCall(FailAnimationDuration, [this] { onFailAnimationFinished_.Invoke(); }).SetLink(Token());
}

void EscortCharacterView::PlayHighFiveAnimation() {
    ++highFiveAnimations_;
    ::tween::DelayedCall(HighFiveAnimationDuration, [this] { onHighFiveAnimationFinished_.Invoke(); })
        .SetLink(Token());
}

engine::Transform& EscortCharacterView::EscortObjectHighFiveAnchor() const {
    // Only direct children are searched, and the first match wins.
    for (const auto& child : GetGameObject().Children()) {
        if (child->Name() == HighFiveAnchorName) return child->GetTransform();
    }
    return GetTransform();
}

}  // namespace kq::qb::bubbleshooter
