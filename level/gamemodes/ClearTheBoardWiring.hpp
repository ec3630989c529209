#pragma once
// The level machine's wiring for clearing the board, from the camera intro to the end of the level.
// Every mode starts from it and then changes what its goal needs.
#include "foundation/fsm/ISequenceableState.hpp"
#include "level/endlevel/DesperateBuyState.hpp"
#include "level/endlevel/GameFailedState.hpp"
#include "level/endlevel/GameWonState.hpp"
#include "level/endlevel/LoadMetagameState.hpp"
#include "level/states/AimingState.hpp"
#include "level/states/BubbleFlyState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/states/GameModeSwipeState.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/HopperAnimatingState.hpp"
#include "level/states/RackAnimatingState.hpp"
#include "level/states/UserInteractionState.hpp"
#include "level/states/WinCheckState.hpp"

namespace kq::qb::bubbleshooter {

struct ClearTheBoardStates {
    CameraIntroState& cameraIntro;
    GameModeSwipeState& gameModeSwipe;
    GrulkIntroState& grulkIntro;
    lib::fsm::ISequenceableState& intro;
    UserInteractionState& userInteraction;
    HopperAnimatingState& hopperAnimating;
    AimingState& aiming;
    BubbleFlyState& bubbleFly;
    RackAnimatingState& rackAnimating;
    WinCheckState& winCheck;
    GrulkPowerSpawnState& grulkPowerSpawn;
    GameWonState& gameWon;
    DesperateBuyState& desperateBuy;
    GameFailedState& gameFailed;
    LoadMetagameState& loadMetagame;
};

// Sets every transition of the clear-the-board wiring: the intro chain (PushPop), the shot cycle
// (Push forward, Pop back to the interaction state), the win check's three exits (Push) and the
// end of the level.
void WireClearTheBoard(const ClearTheBoardStates& s);

}  // namespace kq::qb::bubbleshooter
