/*
 * Enter turns the level copied in by Setup into a board, and only when that succeeds prepares the
 * launcher and the clock from the same model and takes Finished. Both failure paths go through
 * Fail and return without a transition, so the machine is not moved on from here.
 */
#include "level/states/RackConstructionState.hpp"

#include "level/states/LevelStateTransitions.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

RackConstructionState::RackConstructionState(IRackService& rackService, HopperManager& hopperManager,
                                             LevelTimeManager& levelTimeManager)
    : rackService_(rackService), hopperManager_(hopperManager), levelTimeManager_(levelTimeManager) {}

void RackConstructionState::Setup(const level::LevelModel& levelModel, level::LevelDifficulty difficulty) {
    levelModel_ = levelModel;
    difficulty_ = difficulty;
}

void RackConstructionState::Enter() {
    // Clears the reason of an earlier entry, which LoadError would otherwise still report after a
    // build that succeeds.
    loadError_.reset();
    if (!levelModel_) {
        Fail("RackConstructionState: no level was set up to build");
        return;
    }
    std::string error;
    if (!rackService_.LoadLevelDataIntoHexGrid(*levelModel_, difficulty_, &error)) {
        Fail("RackConstructionState: the board of level " + levelModel_->Id + " could not be built: " +
             (error.empty() ? std::string("no reason given") : error));
        return;
    }
    hopperManager_.Initialize(*levelModel_);
    levelTimeManager_.Initialize(levelModel_->TimeModel);
    TakeTransition(finiteStateMachine_, Finished(), "RackConstructionState", "Finished");
}

void RackConstructionState::Fail(std::string error) {
    engine::Log::Error(error);
    // Stored before the event is raised, so a handler that calls LoadError already finds the
    // reason.
    loadError_ = error;
    loadFailed_.Invoke(error);
}

}  // namespace kq::qb::bubbleshooter
