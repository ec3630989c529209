#pragma once
// Attached to animator states: reports entering and leaving them on the signal bus, each when
// its switch (from the scene or template data) is on and a bus was given.
#include "platform/animation/AnimatorStateInfo.hpp"

namespace di {
class SignalBus;
}

namespace kq::lib::animation {

class AnimatorStatesSignalsSender final : public anim::IStateMachineBehaviour {
public:
    AnimatorStatesSignalsSender(bool onStateEnter = false, bool onStateExit = false)
        : onStateEnter_(onStateEnter), onStateExit_(onStateExit) {}

    void Construct(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

    void OnStateEnter(anim::AnimatorHandle animator, const anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(anim::AnimatorHandle animator, const anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

private:
    bool onStateEnter_;
    bool onStateExit_;
    di::SignalBus* signalBus_ = nullptr;
};

}  // namespace kq::lib::animation
