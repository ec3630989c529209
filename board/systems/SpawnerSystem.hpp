#pragma once
// Spawners create bubbles of the board's colours in free cells around themselves whenever their
// counter reaches a multiple of its limit. A new bubble needs a free cell that touches an unresolved
// entity; bubbles spawned a moment earlier count as such entities.
#include <optional>
#include <vector>

#include "board/colors/IColorProvider.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class SpawnerSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&, IColorProvider&, RackEntityFactory&>;
    SpawnerSystem(IGridManager& gridManager, IColorProvider& colorProvider, RackEntityFactory& entityFactory)
        : gridManager_(gridManager), colorProvider_(colorProvider), entityFactory_(entityFactory) {}

    // Every unresolved spawner on screen (top-down) whose counter is due spawns; one report per
    // spawner that spawned anything.
    void Trigger() override;

    // New bubbles around center, each placed in its cell as soon as it is made.
    IGridManager::Sequence<HexCellEntityPtr> SpawnEntities(engine::Vector3Int center, int radius, int amount);
    // Up to amount cells, drawn from the shuffled free cells within radius; nothing when no free cell
    // touches an unresolved entity.
    IGridManager::Sequence<std::optional<engine::Vector3Int>> FindEmptyPositions(engine::Vector3Int center, int radius,
                                                                                 int amount);
    // Takes out of freeSpots, and returns, the first cell (current order) with an unresolved direct
    // neighbour; nothing when none qualifies.
    std::optional<engine::Vector3Int> FindCellWithNeighbour(std::vector<engine::Vector3Int>& freeSpots) const;

private:
    IGridManager& gridManager_;
    IColorProvider& colorProvider_;
    RackEntityFactory& entityFactory_;
};

}  // namespace kq::lib::rack::systems
