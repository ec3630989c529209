#pragma once
// Level bus: a transition of the level state machine (once at its start with no FromState).
#include "foundation/GameModeType.hpp"
#include "foundation/fsm/IState.hpp"

namespace kq::lib::bubbleshooter::signals {

struct BubbleShooterStateChangedSignal {
    lib::fsm::IState* FromState = nullptr;
    lib::fsm::IState* ToState = nullptr;
    qb::GameModeType GameMode = qb::GameModeType::None;
};

}  // namespace kq::lib::bubbleshooter::signals
