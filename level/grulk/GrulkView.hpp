#pragma once
// The view on a character model: its animator (looked up once in the model), its placement and
// visibility, and the trigger that brings the model into the scene it appears in.
#include <optional>

#include "level/grulk/GrulkAnimationParameters.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class GrulkView final : public engine::Component {
public:
    // The model's animator, or null when the model has none.
    anim::Animator* CachedAnimator();

    void SetLocalPosition(engine::Vector3 position);
    void SetLocalRotation(engine::Quaternion rotation);
    void SetLocalScale(engine::Vector3 scale);
    void SetActive(bool active);

    // Sets the trigger of that name now and again the next time the model is enabled.
    void SetEntryStateTrigger(GrulkAnimationParameters trigger);

protected:
    void OnEnable() override;

private:
    void SetTrigger(GrulkAnimationParameters trigger);

    std::optional<GrulkAnimationParameters> entryStateTrigger_;
    anim::Animator* animator_ = nullptr;
    bool animatorLookedUp_ = false;
};

}  // namespace kq::qb::bubbleshooter
