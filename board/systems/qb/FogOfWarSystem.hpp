#pragma once
// Fog hides bubbles until the player plays next to them: the cells around the landed bubble and
// around every bubble of a colour match lose their fog in the same pass.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::rack::systems {

namespace lrs = lib::rack::systems;

class FogOfWarSystem : public lrs::BaseResolutionSystem,
                       public lrs::IActiveResolution,
                       public lrs::ISystemsResolvedListener {
public:
    static constexpr int REVEAL_RADIUS = 1;

    using Inject = di::Deps<lib::rack::IGridManager&, const lib::registry::ClassRegistry&>;
    FogOfWarSystem(lib::rack::IGridManager& gridManager, const lib::registry::ClassRegistry& classes);

    // For the entity that starts the pass only: reveals its neighbours.
    void Trigger(const lib::rack::HexCellEntityPtr& triggeredEntity,
                 const lib::rack::HexCellEntityPtr& triggerSource) override;
    // For a colour match: reveals the neighbours of every matched entity, reported together.
    void SystemResolvedHandler(lib::registry::TypeId resolvedSystem, const lrs::ResolvedEntities& entities) override;
    // Removes the fog of each entity within REVEAL_RADIUS (ring order), yielding those that had it.
    lib::rack::IGridManager::Sequence<lib::rack::HexCellEntityPtr> RevealHiddenNeighbours(engine::Vector3Int center);

private:
    void ReportDistinct(const lrs::ResolvedEntities& revealed);

    lib::rack::IGridManager& gridManager_;
    lib::registry::TypeId colorMatchingSystem_;
};

}  // namespace kq::qb::rack::systems
