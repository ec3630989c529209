#pragma once
// Durable entities lose one point of health every time they are triggered and are resolved at 0.
// Every hit is reported, also one the entity survives, so the presentation can show it.
#include <cstdint>

#include "board/components/HealthComponent.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"

namespace kq::lib::rack::systems {

class DamageSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    static constexpr std::int32_t DEFAULT_DAMAGE = 1;

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

    // Lowers the health by amount, not below 0, and returns the new value.
    static std::int32_t DealDamage(components::HealthComponent& health, std::int32_t amount);
};

}  // namespace kq::lib::rack::systems
