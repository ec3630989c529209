#include "board/systems/CounterSystem.hpp"

#include "board/components/CounterComponent.hpp"
#include "board/systems/UnresolvedOnScreen.hpp"

namespace kq::lib::rack::systems {

using components::CounterComponent;

void CounterSystem::Trigger() {
    const ResolvedEntities counters = UnresolvedOnScreenWith<CounterComponent>(gridManager_);
    if (counters.empty()) return;
    for (const HexCellEntityPtr& entity : counters) ++entity->GetComponent<CounterComponent>()->Current;
    ReportResolution(counters);
}

}  // namespace kq::lib::rack::systems
