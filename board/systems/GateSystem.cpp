#include "board/systems/GateSystem.hpp"

#include "board/components/GateComponent.hpp"
#include "board/systems/UnresolvedOnScreen.hpp"

namespace kq::lib::rack::systems {

void GateSystem::Trigger() {
    for (const HexCellEntityPtr& entity : UnresolvedOnScreenWith<components::GateComponent>(gridManager_)) {
        const auto gate = entity->GetComponent<components::GateComponent>();
        gate->Open = !gate->Open;
    }
}

}  // namespace kq::lib::rack::systems
