/*
 * Fills a class registry with the level states, each under its full name and with IState as its
 * interface. One public function lists the states, and a file-local template builds the name and
 * does the registering. Adding a state here takes its include and one more line in that list.
 */
#include "level/states/LevelStateRegistration.hpp"

#include "foundation/fsm/IState.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/states/AimingState.hpp"
#include "level/states/BubbleFlyState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/states/GameModeSwipeState.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/HopperAnimatingState.hpp"
#include "level/states/IntroState.hpp"
#include "level/states/LoadingScreenHidingState.hpp"
#include "level/states/RackAnimatingState.hpp"
#include "level/states/RackConstructionState.hpp"
#include "level/states/RackViewInitializationState.hpp"
#include "level/states/TimeAimingState.hpp"
#include "level/states/TimeUserInteractionState.hpp"
#include "level/states/TimeViewInitializationState.hpp"
#include "level/states/UserInteractionState.hpp"
#include "level/states/WinCheckState.hpp"

namespace kq::qb::bubbleshooter {

namespace {

// T and shortName are passed separately and nothing compares them, so a mismatched pair compiles
// and registers the class under the wrong name.
template <class T>
void RegisterState(lib::registry::ClassRegistry& classes, const char* shortName) {
    // The prefix becomes a std::string first because two C strings cannot be joined with +. For
    // example, "AimingState" gives "KQ.QB.BubbleShooter.States.AimingState".
    lib::registry::RegisterInjectable<T, lib::fsm::IState>(classes, std::string("KQ.QB.BubbleShooter.States.") + shortName);
}

}  // namespace

void RegisterLevelStates(lib::registry::ClassRegistry& classes) {
    RegisterState<RackConstructionState>(classes, "RackConstructionState");
    RegisterState<RackViewInitializationState>(classes, "RackViewInitializationState");
    RegisterState<LoadingScreenHidingState>(classes, "LoadingScreenHidingState");
    // Time variants are registered unconditionally next to their plain counterparts; no game mode
    // is consulted here.
    RegisterState<TimeViewInitializationState>(classes, "TimeViewInitializationState");
    RegisterState<CameraIntroState>(classes, "CameraIntroState");
    RegisterState<GameModeSwipeState>(classes, "GameModeSwipeState");
    RegisterState<GrulkIntroState>(classes, "GrulkIntroState");
    RegisterState<IntroState>(classes, "IntroState");
    RegisterState<UserInteractionState>(classes, "UserInteractionState");
    RegisterState<TimeUserInteractionState>(classes, "TimeUserInteractionState");
    RegisterState<HopperAnimatingState>(classes, "HopperAnimatingState");
    RegisterState<AimingState>(classes, "AimingState");
    RegisterState<TimeAimingState>(classes, "TimeAimingState");
    RegisterState<BubbleFlyState>(classes, "BubbleFlyState");
    RegisterState<RackAnimatingState>(classes, "RackAnimatingState");
    RegisterState<WinCheckState>(classes, "WinCheckState");
    RegisterState<GrulkPowerSpawnState>(classes, "GrulkPowerSpawnState");
}

}  // namespace kq::qb::bubbleshooter
