/*
 * Switches input off on entry, polls the hopper manager from DoWork and switches input back on
 * when left. Because only DoWork checks, an animation already over at entry still waits for the
 * first DoWork call before Finished is taken.
 */
#include "level/states/HopperAnimatingState.hpp"

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

HopperAnimatingState::HopperAnimatingState(di::SignalBus& signalBus, HopperManager& hopperManager)
    : signalBus_(signalBus), hopperManager_(hopperManager) {}

void HopperAnimatingState::Enter() {
    signalBus_.Fire(lib::signals::ChangeInputStateSignal(std::optional<bool>(false), std::optional<bool>(false)));
}

void HopperAnimatingState::DoWork() {
    if (hopperManager_.IsAnimating()) return;
    TakeTransition(finiteStateMachine_, Finished(), "HopperAnimatingState", "Finished");
}

void HopperAnimatingState::Leave() { signalBus_.Fire(lib::signals::ChangeInputStateSignal(true)); }

}  // namespace kq::qb::bubbleshooter
