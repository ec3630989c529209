/*
 * Takes health from a triggered entity, marks it resolved at zero and reports the hit either way.
 */
#include "board/systems/DamageSystem.hpp"

#include <algorithm>

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

void DamageSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    const auto health = triggeredEntity->GetComponent<components::HealthComponent>();
    if (!health || triggeredEntity->HasComponent<RackResolutionComponent>()) return;
    // With health 2, the first trigger leaves 1 and no mark; the second reaches 0 and marks it.
    if (DealDamage(*health, DEFAULT_DAMAGE) <= 0) triggeredEntity->AddComponent<RackResolutionComponent>();
    ReportResolution({triggeredEntity});
}

std::int32_t DamageSystem::DealDamage(components::HealthComponent& health, std::int32_t amount) {
    // Clamped, so damage 3 on health 1 gives 0.
    health.Current = std::max(health.Current - amount, 0);
    return health.Current;
}

}  // namespace kq::lib::rack::systems
