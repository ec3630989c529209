/*
 * Raises the counter of every unresolved counting entity on screen and reports them as one list.
 */
#include "board/systems/CounterSystem.hpp"

#include "board/components/CounterComponent.hpp"
#include "board/systems/UnresolvedOnScreen.hpp"

namespace kq::lib::rack::systems {

using components::CounterComponent;

void CounterSystem::Trigger() {
    auto counters = reportLists_.Borrow();
    CollectUnresolvedOnScreenWith<CounterComponent>(gridManager_, *counters);
    if (counters->empty()) return;
    // All counters advance before the report, so whoever receives it sees the new values.
    for (const HexCellEntityPtr& entity : *counters) ++entity->GetComponent<CounterComponent>()->Current;
    ReportResolution(*counters);
}

}  // namespace kq::lib::rack::systems
