/*
 * Lets the escort states run in tests without real animations. Play calls are counted at once, and
 * the two character animations then raise their finished events through a delayed call, so a state
 * that waits for the end goes on only after the clock has moved a full second. Visibility and the
 * high-five anchor are worked out from the real camera and object hierarchy, so a test steers them
 * by placing objects.
 */
#pragma once
// Escort views for the escort states' tests: they count what the states ask of them; the
// character's fail and high-five end after fixed lengths on the game clock, with their events.
#include "level/services/IEscortCharacterView.hpp"
#include "level/services/IEscortObjectView.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

class FakeEscortObjectView final : public engine::Component, public IEscortObjectView {
public:
    void GhostMode(bool ghost) override { ghost_ = ghost; }
    bool IsGhost() const { return ghost_; }
    void PlayHighFiveAnimation() override { ++highFives_; }
    int HighFives() const { return highFives_; }

private:
    bool ghost_ = false;
    int highFives_ = 0;
};

class FakeEscortCharacterView final : public engine::Component, public IEscortCharacterView {
public:
    static constexpr float FailAnimationDuration = 1.0f;
    static constexpr float HighFiveAnimationDuration = 1.0f;
    static constexpr const char* HighFiveAnchorName = "EscortObjectHighFiveAnchor";

    bool IsVisible(const render::Camera* camera) const override {
        // Without a camera the character counts as visible, so a test need not build one.
        if (camera == nullptr) return true;
        const engine::Vector3 v = camera->WorldToViewportPoint(GetTransform().Position());
        // The viewport runs from 0 to 1 on both axes, edges included; z must be positive because a
        // point behind the camera can also project into that square.
        return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
    }
    void PlayFailAnimation() override {
        ++failAnimations_;
        ::tween::DelayedCall(FailAnimationDuration, [this] { onFailAnimationFinished_.Invoke(); }).SetLink(Token());
    }
    void PlayHighFiveAnimation() override {
        ++highFiveAnimations_;
        ::tween::DelayedCall(HighFiveAnimationDuration, [this] { onHighFiveAnimationFinished_.Invoke(); })
            .SetLink(Token());
    }
    int FailAnimations() const { return failAnimations_; }
    int HighFiveAnimations() const { return highFiveAnimations_; }
    engine::Transform& EscortObjectHighFiveAnchor() override {
        // The first child with the anchor's name wins; without one the character's own transform
        // serves.
        for (const auto& child : GetGameObject().Children()) {
            if (child->Name() == HighFiveAnchorName) return child->GetTransform();
        }
        return GetTransform();
    }
    ::input::Event<>& OnFailAnimationFinished() override { return onFailAnimationFinished_; }
    ::input::Event<>& OnHighFiveAnimationFinished() override { return onHighFiveAnimationFinished_; }

private:
    int failAnimations_ = 0;
    int highFiveAnimations_ = 0;
    ::input::Event<> onFailAnimationFinished_;
    ::input::Event<> onHighFiveAnimationFinished_;
};

}  // namespace kq::qb::bubbleshooter
