/*
 * Inverts Open on each collected gate, so two passes restore the first state; the blocker and
 * spike systems see whichever value stands when they run.
 */
#include "board/systems/GateSystem.hpp"

#include "board/components/GateComponent.hpp"
#include "board/systems/UnresolvedOnScreen.hpp"

namespace kq::lib::rack::systems {

void GateSystem::Trigger() {
    auto gates = reportLists_.Borrow();
    CollectUnresolvedOnScreenWith<components::GateComponent>(gridManager_, *gates);
    for (const HexCellEntityPtr& entity : *gates) {
        const auto gate = entity->GetComponent<components::GateComponent>();
        gate->Open = !gate->Open;
    }
}

}  // namespace kq::lib::rack::systems
