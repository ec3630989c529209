/*
 * Turns an animator's state callbacks into signals on the bus; each signal carries its own copy of
 * the state and is built only when it will be fired.
 */
#include "foundation/animation/AnimatorStatesSignalsSender.hpp"

#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::animation {

void AnimatorStatesSignalsSender::OnStateEnter(anim::AnimatorHandle animator, const anim::AnimatorStateInfo& stateInfo,
                                               int layerIndex) {
    // Until Construct has run the bus pointer is null, so a callback that comes earlier is
    // dropped, not queued.
    if (onStateEnter_ && signalBus_ != nullptr) signalBus_->Fire(AnimatorStateEnterSignal(animator, stateInfo, layerIndex));
}

void AnimatorStatesSignalsSender::OnStateExit(anim::AnimatorHandle animator, const anim::AnimatorStateInfo& stateInfo,
                                              int layerIndex) {
    if (onStateExit_ && signalBus_ != nullptr) signalBus_->Fire(AnimatorStateExitSignal(animator, stateInfo, layerIndex));
}

}  // namespace kq::lib::animation
