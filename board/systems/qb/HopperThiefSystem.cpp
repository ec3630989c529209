/*
 * Keeps a thief's sleeping or waking state in its CounterComponent: without one it sleeps, with
 * one it is awake. Trigger looks for sleepers around the entity that opens a pass and Activate
 * gives them the counter. The handler then waits for the counter rule's reports and lets a thief
 * act when its counter is due. Nothing here advances the counter.
 */
#include "board/systems/qb/HopperThiefSystem.hpp"

#include <memory>

#include "board/components/CounterComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/RepeaterComponent.hpp"
#include "board/systems/CounterSchedule.hpp"

namespace kq::qb::rack::systems {

using lib::rack::HexCellEntityPtr;
using lib::rack::components::CounterComponent;
using lib::rack::components::HopperThiefComponent;

namespace {
struct NoRule {};
}  // namespace

HopperThiefSystem::HopperThiefSystem(lib::rack::IGridManager& gridManager, const lib::registry::ClassRegistry& classes)
    : gridManager_(gridManager),
      counterSystem_(classes.Resolve("KQ.Lib.Rack.Systems.CounterSystem").value_or(lib::registry::TypeIdOf<NoRule>())) {}

void HopperThiefSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    if (triggerSource || !triggeredEntity) return;
    for (const HexCellEntityPtr& entity :
         gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), TRIGGER_CHECK_RADIUS)) {
        const auto thief = entity->GetComponent<HopperThiefComponent>();
        // A thief that already has a counter is passed over, so another shot beside it does not
        // restart its count.
        if (thief && !entity->HasComponent<CounterComponent>()) Activate(entity, thief->Count);
    }
}

void HopperThiefSystem::Activate(const HexCellEntityPtr& thief, int count) {
    auto counter = std::make_shared<CounterComponent>();
    counter->Current = -1;
    counter->Limit = count;
    if (thief->AddComponent(counter)) ReportResolution({thief});
}

void HopperThiefSystem::SystemResolvedHandler(lib::registry::TypeId resolvedSystem, const lrs::ResolvedEntities& entities) {
    if (resolvedSystem != counterSystem_) return;
    for (const HexCellEntityPtr& entity : entities) {
        if (!entity->HasComponent<HopperThiefComponent>()) continue;
        const auto counter = entity->GetComponent<CounterComponent>();
        if (!counter || !lrs::CounterSchedule::IsDue(*counter)) continue;
        // The counter goes before the report, so listeners already find the thief asleep, and a
        // later shot next to it can wake it through Trigger. With a repeater the counter stays and
        // the thief remains awake.
        if (!entity->HasComponent<lib::rack::components::RepeaterComponent>()) entity->RemoveComponent<CounterComponent>();
        ReportResolution({entity});
    }
}

}  // namespace kq::qb::rack::systems
