#pragma once
// The lock over a locked item: unlocking plays the animator trigger "Unlock" of its object.
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"

namespace qb::ui::metagame {

class LockPanelView : public engine::Component {
public:
    static constexpr const char* UnlockTrigger = "Unlock";
    void PlayUnlockAnimation() {
        if (auto* animator = GetGameObject().GetComponent<anim::AnimatorComponent>())
            animator->GetAnimator().SetTrigger(anim::StringToHash(UnlockTrigger));
        ++unlockAnimations_;
    }
    void SetActive(bool active) { GetGameObject().SetActive(active); }
    // How many unlock animations were asked for (the trace and the tests read it).
    int UnlockAnimations() const { return unlockAnimations_; }

private:
    int unlockAnimations_ = 0;
};

}  // namespace qb::ui::metagame
