/*
 * Connects the animator on the same object to the signal bus through a sender added as an animator
 * behaviour.
 */
#include "level/headless/AnimatorStateSignals.hpp"

#include <memory>

#include "foundation/animation/AnimatorStatesSignalsSender.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

void AnimatorStateSignals::Construct(di::SignalBus& signalBus) {
    auto* animator = GetGameObject().GetComponent<anim::AnimatorComponent>();
    if (animator == nullptr) {
        engine::Log::Error("AnimatorStateSignals on \"" + GetGameObject().Name() + "\" has no animator beside it");
        // Attached() stays false on this path.
        return;
    }
    auto sender = std::make_shared<lib::animation::AnimatorStatesSignalsSender>(onStateEnter, onStateExit);
    // The sender receives the bus before the animator knows it, so no state change can reach it
    // without one.
    sender->Construct(signalBus);
    animator->GetAnimator().AddBehaviour(sender);
    attached_ = true;
}

}  // namespace kq::qb::bubbleshooter
