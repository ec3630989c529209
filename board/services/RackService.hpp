#pragma once
// The board's facade for the level flow: loads a level's entities into the grid, runs the resolution
// pass of a shot and announces it, and drops given entities on request.
//
// Main thread only; a single instance of the level scene's context, disposed with the scene.
#include <string>

#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "board/randomizers/IRackRandomizer.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::rack {

class RackService : public di::IDisposable {
public:
    using Inject = di::Deps<HexGridService&, di::SignalBus&, RackEntityFactory&, IRackRandomizer&,
                            systems::ResolutionSystemsManager&>;
    RackService(HexGridService& hexGridService, di::SignalBus& signalBus, RackEntityFactory& rackEntityFactory,
                IRackRandomizer& rackRandomizer, systems::ResolutionSystemsManager& resolutionSystemsManager);

    // Builds the level's board: a fresh grid of the level's rows, every record built and placed in
    // file order (a later record for a cell replaces the earlier; a record off the board is built and
    // dropped), rotator rings checked, random colours drawn; then LevelLoadedSignal. When a record
    // makes no entity, a ring is unsound or no colour can be drawn, the grid is left empty, the error
    // is logged and given in error (when not null), no signal is fired and the result is false.
    bool LoadLevelDataIntoHexGrid(const qb::level::LevelModel& levelModel, qb::level::LevelDifficulty levelDifficulty,
                                  std::string* error = nullptr);

    // One resolution pass started on shotEntity, then RackResolvedSignal. Nothing without an entity.
    void ResolveRack(const HexCellEntityPtr& shotEntity,
                     const systems::PassiveSystemsFilter& passiveSystemsToUse = std::nullopt);

    // Drops the entities: the manual drop, a pass on the first of them in which only the cleanup of
    // resolved cells runs (the active rules act on it, without a source), then
    // TriggerRackAnimationSignal. Nothing for an empty list.
    void DropEntities(const systems::ResolvedEntities& entities);

    // Empties the grid.
    void Dispose() override;

private:
    // Steps of the load that may fail; the error text, or empty.
    std::string BuildBoard(const qb::level::LevelModel& levelModel, qb::level::LevelDifficulty levelDifficulty);

    HexGridService& hexGridService_;
    di::SignalBus& signalBus_;
    RackEntityFactory& rackEntityFactory_;
    IRackRandomizer& rackRandomizer_;
    systems::ResolutionSystemsManager& resolutionSystemsManager_;
};

}  // namespace kq::lib::rack
