/*
 * Enter maps one status to one transition and does no other work. EvaluateStatus is virtual, so a
 * derived state can change the rule for winning or losing while the choice of transition stays
 * here.
 */
#include "level/states/WinCheckState.hpp"

#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

WinCheckState::WinCheckState(IGameModeManager& gameModeManager) : gameModeManager_(gameModeManager) {}

std::vector<lib::fsm::Transition> WinCheckState::TransitionProperties() const { return {continue_, win_, lose_}; }

void WinCheckState::Enter() {
    switch (EvaluateStatus()) {
        case bubbleshooter::GameplayStatus::Win:
            TakeTransition(finiteStateMachine_, win_, "WinCheckState", "Win");
            return;
        case bubbleshooter::GameplayStatus::Lose:
            TakeTransition(finiteStateMachine_, lose_, "WinCheckState", "Lose");
            return;
        // Keeps an unlisted status from leaving the machine in this state with no transition
        // taken.
        default:
            TakeTransition(finiteStateMachine_, continue_, "WinCheckState", "Continue");
            return;
    }
}

bubbleshooter::GameplayStatus WinCheckState::EvaluateStatus() { return gameModeManager_.GameplayStatus(); }

}  // namespace kq::qb::bubbleshooter
