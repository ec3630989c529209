#pragma once
// Raises a configured event when an animation event calls it; nothing while no event is set.
#include <functional>

#include "platform/engine/Component.hpp"

namespace kq::qb::bubbleshooter {

class AnimationEventActor final : public engine::Component {
public:
    std::function<void()> actorEvent;
    void InvokeEvent() {
        if (actorEvent) actorEvent();
    }
};

}  // namespace kq::qb::bubbleshooter
