/*
 * Creates bubbles around spawners whose counter is due. Trigger first collects the spawners, then
 * pulls bubbles one at a time from SpawnEntities, which in turn pulls cells one at a time from
 * FindEmptyPositions. This laziness is needed: a cell is chosen only after the previous bubble is
 * on the grid, so each new bubble can serve as the neighbour the next one needs.
 */
#include "board/systems/SpawnerSystem.hpp"

#include <algorithm>

#include "board/components/CounterComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/systems/CounterSchedule.hpp"
#include "foundation/utils/RandomExtensions.hpp"

namespace kq::lib::rack::systems {
namespace {

bool Unresolved(const HexCellEntityPtr& entity) {
    return !entity->HasComponent<components::RackResolutionComponent>();
}

}  // namespace

void SpawnerSystem::Trigger() {
    if (!gridManager_.MayHoldComponent(CountedComponent::Spawner)) return;  // no spawner on the board
    const auto unresolvedSpawner = [](const HexCellEntityPtr& entity) {
        return entity->HasComponent<components::SpawnerComponent>() && Unresolved(entity);
    };
    // Collected first: the spawned bubbles land in the rows this walk would still read.
    auto spawners = reportLists_.Borrow();
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreen(unresolvedSpawner)) {
        spawners->push_back(entity);
    }
    for (const HexCellEntityPtr& spawner : *spawners) {
        auto spawned = reportLists_.Borrow();
        const auto counter = spawner->GetComponent<components::CounterComponent>();
        // A spawner without a counter never spawns.
        if (counter && CounterSchedule::IsDue(*counter)) {
            const auto settings = spawner->GetComponent<components::SpawnerComponent>();
            // settings needs no null test, since the collecting filter required the component.
            for (const HexCellEntityPtr& bubble : SpawnEntities(spawner->CubePosition(), settings->Radius, settings->Amount)) {
                spawned->push_back(bubble);
            }
        }
        if (!spawned->empty()) ReportResolution(*spawned);
    }
}

IGridManager::Sequence<HexCellEntityPtr> SpawnerSystem::SpawnEntities(engine::Vector3Int center, int radius,
                                                                      int amount) {
    for (const std::optional<engine::Vector3Int>& cell : FindEmptyPositions(center, radius, amount)) {
        // The first empty result ends the spawning, even if fewer than amount bubbles were made.
        if (!cell) co_return;
        HexCellEntityPtr bubble = entityFactory_.GetBubble(colorProvider_.GetRandomAvailableColor());
        gridManager_.SetEntity(*cell, bubble);  // at once: the next cell may touch this bubble
        co_yield bubble;
    }
}

IGridManager::Sequence<std::optional<engine::Vector3Int>> SpawnerSystem::FindEmptyPositions(engine::Vector3Int center,
                                                                                            int radius, int amount) {
    std::vector<engine::Vector3Int> free;
    for (const engine::Vector3Int& cell : gridManager_.GetNeighboursCubeCoords(center, radius, true)) {
        free.push_back(cell);
    }
    RandomExtensions::Shuffle(free);
    // With amount 5 and 3 free cells at most 3 are tried; an amount of zero or less yields none.
    const int count = std::min(amount, static_cast<int>(free.size()));
    for (int i = 0; i < count; ++i) {
        co_yield FindCellWithNeighbour(free);
    }
}

// Cells that fail stay in the list and may qualify later: with only b touching an entity, b is
// taken first, and a beside it can follow once b holds a bubble.
std::optional<engine::Vector3Int> SpawnerSystem::FindCellWithNeighbour(std::vector<engine::Vector3Int>& freeSpots) const {
    for (auto it = freeSpots.begin(); it != freeSpots.end(); ++it) {
        for (const HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(*it)) {
            if (!Unresolved(neighbour)) continue;
            // Copied before the erase, which invalidates the iterator.
            const engine::Vector3Int cell = *it;
            freeSpots.erase(it);
            return cell;
        }
    }
    return std::nullopt;
}

}  // namespace kq::lib::rack::systems
