#include "board/systems/TriggerOnResolutionSystem.hpp"

#include "board/components/TriggerOnResolutionComponent.hpp"

namespace kq::lib::rack::systems {

void TriggerOnResolutionSystem::SystemResolvedHandler(registry::TypeId resolvedSystem,
                                                      const ResolvedEntities& entities) {
    if (!triggerEntity_) return;
    // The chains started here report while this report is still being delivered; a copy keeps the
    // walk independent of whoever owns the list.
    auto listed = reportLists_.Borrow();
    listed->assign(entities.begin(), entities.end());
    for (const HexCellEntityPtr& entity : *listed) {
        const auto armed = entity->GetComponent<components::TriggerOnResolutionComponent>();
        // Its own source, so rules that act only on the entity that starts a pass ignore it.
        if (armed && armed->Triggers.Contains(resolvedSystem)) triggerEntity_(entity, entity);
    }
}

}  // namespace kq::lib::rack::systems
