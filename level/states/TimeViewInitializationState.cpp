/*
 * Creates the clock's view on entry and takes Finished in the same call, so the state never waits
 * and registers nothing to clean up.
 */
#include "level/states/TimeViewInitializationState.hpp"

#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

TimeViewInitializationState::TimeViewInitializationState(ITimeViewManager& timeViewManager)
    : timeViewManager_(timeViewManager) {}

void TimeViewInitializationState::Enter() {
    timeViewManager_.CreateTimeView();
    TakeTransition(finiteStateMachine_, Finished(), "TimeViewInitializationState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
