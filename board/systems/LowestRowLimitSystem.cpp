/*
 * Resolves whatever unresolved entities stand in the limit row or the next one, and reports just
 * those it marked. Two signals write the same limit and the later one wins, so loading a level
 * replaces a limit set before it.
 */
#include "board/systems/LowestRowLimitSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"
#include "board/signals/LevelLoadedSignal.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

LowestRowLimitSystem::LowestRowLimitSystem(di::SignalBus& signalBus, IGridManager& gridManager)
    : signalBus_(signalBus), gridManager_(gridManager) {
    signalBus_.Subscribe<signals::LevelLoadedSignal>(this, &LowestRowLimitSystem::LevelLoadedHandler);
    signalBus_.Subscribe<signals::MaxRowsLimitUpdatedSignal>(this, &LowestRowLimitSystem::MaxRowsLimitUpdatedHandler);
}

LowestRowLimitSystem::~LowestRowLimitSystem() {
    // An ended bus is left alone; otherwise both handlers must go before this object does.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<signals::LevelLoadedSignal>(this, &LowestRowLimitSystem::LevelLoadedHandler);
    signalBus_.TryUnsubscribe<signals::MaxRowsLimitUpdatedSignal>(this,
                                                                  &LowestRowLimitSystem::MaxRowsLimitUpdatedHandler);
}

void LowestRowLimitSystem::LevelLoadedHandler() { lowestRackRow_ = gridManager_.Rows() - 1; }

void LowestRowLimitSystem::MaxRowsLimitUpdatedHandler(const signals::MaxRowsLimitUpdatedSignal& signal) {
    lowestRackRow_ = signal.MaxRows;
}

void LowestRowLimitSystem::Trigger() {
    ResolvedEntities removed;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesFromRow(lowestRackRow_, lowestRackRow_ + 1)) {
        // Adding gives a false result when the mark is already there, so an entity resolved
        // earlier is not reported again here.
        if (entity->AddComponent<RackResolutionComponent>()) removed.push_back(entity);
    }
    if (!removed.empty()) ReportResolution(removed);
}

}  // namespace kq::lib::rack::systems
