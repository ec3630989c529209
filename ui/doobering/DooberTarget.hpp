#pragma once
// The place a reward flight ends: the locator's position, and an event raised once per arrival.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"

namespace qb::ui::doobering {

class DooberTarget : public engine::Component {
public:
    // The transform whose position is the flight's end; the target's own when unset.
    engine::Transform* locator = nullptr;
    // Raised once per arrival (scene wiring).
    std::function<void()> onTrigger;

    engine::Transform& Locator() { return locator != nullptr ? *locator : GetGameObject().GetTransform(); }
    // One arrival; the seed of the particle that arrived is not used.
    void Trigger(std::uint32_t seed = 0) {
        (void)seed;
        if (onTrigger) onTrigger();
    }
};

}  // namespace qb::ui::doobering
