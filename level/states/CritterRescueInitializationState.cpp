/*
 * Creates the mother through the family manager and takes Finished inside the same Enter, so this
 * state never waits.
 */
#include "level/states/CritterRescueInitializationState.hpp"

#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

void CritterRescueInitializationState::Enter() {
    familyManager_.CreateMother();
    TakeTransition(finiteStateMachine_, Finished(), "CritterRescueInitializationState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
