#pragma once
// The character waiting at the board's top end, in a headless level: whether the level camera sees
// it, its fail and high-five animations (each ends after its clip length, on the game clock, with
// its completion event) and the point the escort object flies to for the high-five.
#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/input/Event.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class EscortCharacterView final : public engine::Component {
public:
    static constexpr float FailAnimationDuration = 1.0f;
    static constexpr float HighFiveAnimationDuration = 1.0f;
    static constexpr const char* HighFiveAnchorName = "EscortObjectHighFiveAnchor";

    // Inside the camera's view (viewport 0..1 on both axes, in front of it); visible without a camera.
    bool IsVisible(const render::Camera* camera) const;
    void PlayFailAnimation();
    void PlayHighFiveAnimation();
    int FailAnimations() const { return failAnimations_; }
    int HighFiveAnimations() const { return highFiveAnimations_; }
    // The child named "EscortObjectHighFiveAnchor", or the character's own transform.
    engine::Transform& EscortObjectHighFiveAnchor() const;

    ::input::Event<>& OnFailAnimationFinished() { return onFailAnimationFinished_; }
    ::input::Event<>& OnHighFiveAnimationFinished() { return onHighFiveAnimationFinished_; }

private:
    int failAnimations_ = 0;
    int highFiveAnimations_ = 0;
    ::input::Event<> onFailAnimationFinished_;
    ::input::Event<> onHighFiveAnimationFinished_;
};

}  // namespace kq::qb::bubbleshooter
