#pragma once
// A template component beside an animator: once injected, the animator's states report entering
// and leaving them on the context's signal bus (AnimatorStateEnterSignal / AnimatorStateExitSignal),
// each when its switch is on. The level character's manager hears its intro and end animations so.
#include "platform/di/MemberInjection.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"

namespace kq::qb::bubbleshooter {

class AnimatorStateSignals final : public engine::Component {
public:
    using InjectMembers = di::Deps<di::SignalBus&>;

    bool onStateEnter = true;
    bool onStateExit = true;

    // Attaches the reporting to the animator on the same object; an object without one is logged.
    void Construct(di::SignalBus& signalBus);
    bool Attached() const { return attached_; }

private:
    bool attached_ = false;
};

}  // namespace kq::qb::bubbleshooter
