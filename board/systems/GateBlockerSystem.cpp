/*
 * Makes each collected gate blocker's colour matching follow the Open flag of its own gate
 * component, then reports the whole list; an empty list gives no report.
 */
#include "board/systems/GateBlockerSystem.hpp"

#include "board/components/GateBlockerComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/systems/UnresolvedOnScreen.hpp"

namespace kq::lib::rack::systems {

void GateBlockerSystem::Trigger() {
    auto blockers = reportLists_.Borrow();
    CollectUnresolvedOnScreenWith<components::GateBlockerComponent, components::GateComponent>(gridManager_, *blockers);
    if (blockers->empty()) return;
    for (const HexCellEntityPtr& entity : *blockers) {
        // Both component types were asked for in the collection, so the gate is read without a
        // null check.
        if (entity->GetComponent<components::GateComponent>()->Open) {
            entity->RemoveComponent<components::IgnoreColorComponent>();
        } else {
            entity->AddComponent<components::IgnoreColorComponent>();  // one already there stays
        }
    }
    ReportResolution(*blockers);
}

}  // namespace kq::lib::rack::systems
