#pragma once
// A scene object's animator: plays its controller on the frame clock (game time, so a paused or
// slowed game slows the character too).
#include <memory>

#include "platform/animation/Animator.hpp"
#include "platform/engine/Component.hpp"

namespace anim {

class AnimatorComponent final : public engine::Component {
public:
    explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller)
        : animator_(std::make_unique<Animator>(std::move(controller))) {}

    // Plays another controller from now on (templates name theirs after the component is made);
    // behaviours attached to the previous animator are dropped with it.
    void SetController(std::shared_ptr<const AnimatorController> controller) {
        animator_ = std::make_unique<Animator>(std::move(controller));
    }

    Animator& GetAnimator() { return *animator_; }
    const Animator& GetAnimator() const { return *animator_; }

protected:
    void Update() override;

private:
    std::unique_ptr<Animator> animator_;
};

}  // namespace anim
