/*
 * Turns a level model into a filled grid and wraps each resolution pass in the signals that
 * announce it. Loading goes through BuildBoard, which reports failure as text, so one place clears
 * the grid, logs and returns false. DropEntities reuses ResolveRack, so a manual drop announces
 * its pass just as a shot does.
 */
#include "board/services/RackService.hpp"

#include <optional>
#include <exception>
#include <stdexcept>

#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/RackResolvedSignal.hpp"
#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/RotatorRingValidator.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::rack {

RackService::RackService(HexGridService& hexGridService, di::SignalBus& signalBus, RackEntityFactory& rackEntityFactory,
                         IRackRandomizer& rackRandomizer, systems::ResolutionSystemsManager& resolutionSystemsManager)
    : hexGridService_(hexGridService),
      signalBus_(signalBus),
      rackEntityFactory_(rackEntityFactory),
      rackRandomizer_(rackRandomizer),
      resolutionSystemsManager_(resolutionSystemsManager) {}

bool RackService::LoadLevelDataIntoHexGrid(const qb::level::LevelModel& levelModel,
                                           qb::level::LevelDifficulty levelDifficulty, std::string* error) {
    hexGridService_.ClearGrid();
    const std::string failure = BuildBoard(levelModel, levelDifficulty);
    if (!failure.empty()) {
        // A level file is outside input: the board is left empty and the caller decides what follows.
        hexGridService_.ClearGrid();
        const std::string message = "RackService: level '" + levelModel.Id + "' could not be loaded: " + failure;
        engine::Log::Error(message);
        if (error != nullptr) *error = message;
        return false;
    }
    // Fired last, so listeners find the board placed, checked and coloured.
    signalBus_.Fire(signals::LevelLoadedSignal{});
    return true;
}

std::string RackService::BuildBoard(const qb::level::LevelModel& levelModel,
                                    qb::level::LevelDifficulty levelDifficulty) {
    // Exceptions from any build step end here as text, so callers deal with a single kind of
    // failure.
    try {
        hexGridService_.CreateHexGrid(levelModel.RowCount);
        for (const qb::level::RackEntityModel& model : levelModel.RackEntities) {
            // Off the board (a record without coordinates included) the entity is built and dropped.
            hexGridService_.SetEntity(model.Coordinates, rackEntityFactory_.GetEntity(model));
        }
        // Checked only after the loop, because later records can still replace entities in cells
        // already filled.
        if (const std::optional<std::string> ringError = RotatorRingValidator::Validate(hexGridService_)) {
            return *ringError;
        }
        rackRandomizer_.Randomize(levelModel, levelDifficulty);
    } catch (const std::exception& e) {  // EntityCreationError, no colour for a Random bubble, or no memory
        // The text is copied into the returned string before the exception object goes away.
        return e.what();
    }
    return {};
}

void RackService::ResolveRack(const HexCellEntityPtr& shotEntity,
                              const systems::PassiveSystemsFilter& passiveSystemsToUse) {
    if (!shotEntity) return;
    resolutionSystemsManager_.TriggerRackResolution(shotEntity, passiveSystemsToUse);
    signalBus_.Fire(signals::RackResolvedSignal{});
}

void RackService::DropEntities(const systems::ResolvedEntities& entities) {
    if (entities.empty()) return;
    resolutionSystemsManager_.DropEntities(entities);
    // The first entity merely starts the pass; the one-element set limits the passive systems to
    // the cleanup. RackResolvedSignal is therefore fired before the animation signal below.
    ResolveRack(entities[0], std::unordered_set{registry::TypeIdOf<systems::EntityCleanupSystem>()});
    signalBus_.Fire(signals::TriggerRackAnimationSignal{});
}

void RackService::Dispose() { hexGridService_.ClearGrid(); }

}  // namespace kq::lib::rack
