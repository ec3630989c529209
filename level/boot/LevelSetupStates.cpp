/*
 * Creates the set-up states through the container, a new one per call, and remembers the last
 * construction state so that its load error can be asked for after the start.
 */
#include "level/boot/LevelSetupStates.hpp"

#include "level/states/LoadingScreenHidingState.hpp"
#include "level/states/RackViewInitializationState.hpp"

namespace kq::qb::bubbleshooter {

std::shared_ptr<lib::fsm::ISequenceableState> LevelSetupStates::CreateRackConstructionState(
    const level::LevelModel& levelModel, level::LevelDifficulty difficulty) {
    std::shared_ptr<RackConstructionState> state = container_.Instantiate<RackConstructionState>();
    state->Setup(levelModel, difficulty);
    // The remembered reference does not own the state; the returned pointer has to keep it alive.
    rackConstruction_ = state;
    return state;
}

std::shared_ptr<lib::fsm::ISequenceableState> LevelSetupStates::CreateRackViewInitializationState() {
    return std::shared_ptr<RackViewInitializationState>(container_.Instantiate<RackViewInitializationState>());
}

std::shared_ptr<lib::fsm::ISequenceableState> LevelSetupStates::CreateLoadingScreenHidingState() {
    return std::shared_ptr<LoadingScreenHidingState>(container_.Instantiate<LoadingScreenHidingState>());
}

// Yields nothing when no construction state was made yet or when the last one has already been
// released.
std::optional<std::string> LevelSetupStates::BoardLoadError() const {
    if (auto state = rackConstruction_.lock()) return state->LoadError();
    return std::nullopt;
}

}  // namespace kq::qb::bubbleshooter
