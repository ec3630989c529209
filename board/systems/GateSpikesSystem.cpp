/*
 * Sets or clears the spikes and trigger of each collected gate from its Open flag, then reports
 * the list unless it is empty. The state is written outright rather than toggled, so running it
 * again with the same flag changes nothing on the entities.
 */
#include "board/systems/GateSpikesSystem.hpp"

#include "board/components/GateComponent.hpp"
#include "board/components/GateSpikesComponent.hpp"
#include "board/components/SpikesComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/systems/UnresolvedOnScreen.hpp"

namespace kq::lib::rack::systems {

void GateSpikesSystem::Trigger() {
    auto spikeGates = reportLists_.Borrow();
    CollectUnresolvedOnScreenWith<components::GateSpikesComponent, components::GateComponent>(gridManager_, *spikeGates);
    if (spikeGates->empty()) return;
    for (const HexCellEntityPtr& entity : *spikeGates) {
        // Open is only read here; GateSystem flips it.
        if (entity->GetComponent<components::GateComponent>()->Open) {
            entity->RemoveComponent<components::TriggerComponent>();
            entity->RemoveComponent<components::SpikesComponent>();
        } else {
            // Radius 0: it can be triggered by the landed bubble but passes nothing on. Components
            // already present stay.
            entity->AddComponent<components::TriggerComponent>();
            entity->AddComponent<components::SpikesComponent>();
        }
    }
    ReportResolution(*spikeGates);
}

}  // namespace kq::lib::rack::systems
