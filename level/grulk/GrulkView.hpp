#pragma once
// The view on a character model: its animator (looked up once in the model), its placement and
// visibility, and the trigger that brings the model into the scene it appears in.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "level/grulk/GrulkAnimationParameters.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

class GrulkView final : public engine::Component {
public:
    // The model's animator, or null when the model has none.
    anim::Animator* CachedAnimator();

    void SetLocalPosition(engine::Vector3 position);
    void SetLocalRotation(engine::Quaternion rotation);
    void SetLocalScale(engine::Vector3 scale);
    void SetActive(bool active);

    // Sets the trigger of that name now and again the next time the model is enabled; entering the
    // level (EnterBubbleShooter) then also starts the idle variations.
    void SetEntryStateTrigger(GrulkAnimationParameters trigger);
    // Fires the animator trigger named after the value now.
    void SetAnimationTrigger(GrulkAnimationParameters trigger) { SetTrigger(trigger); }
    // Holds the model in that animator state at normalisedTime passes of its clip (the animator
    // stops advancing); false when the model has no animator or no such state.
    bool GoToAnimationFrame(const std::string& animationName, float normalisedTime);
    // Plays another animator controller from now on (the model's own when the screen has none).
    void SetAnimatorController(std::shared_ptr<const anim::AnimatorController> controller);

    // Idle variations: an Idle trigger after a random wait in [min, max) seconds of game time,
    // repeated while the model is enabled.
    static constexpr float IdleVariationMinDelay = 10.0f;
    static constexpr float IdleVariationMaxDelay = 20.0f;
    // The wait's random source (min, max) -> value; tests make it fixed.
    void SetRandomRange(std::function<float(float, float)> randomRange) { randomRange_ = std::move(randomRange); }
    bool IdleVariationsRunning() const { return idleVariation_.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTrigger(GrulkAnimationParameters trigger);
    void ScheduleIdleVariation();
    float RandomRange(float min, float max);

    std::optional<GrulkAnimationParameters> entryStateTrigger_;
    anim::Animator* animator_ = nullptr;
    bool animatorLookedUp_ = false;
    bool idleVariationsOn_ = false;
    tween::Tween idleVariation_;
    std::function<float(float, float)> randomRange_;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace kq::qb::bubbleshooter
