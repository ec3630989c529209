#pragma once
// After every shot: asks the game mode how the level stands and moves on to the next aim, the win
// or the continue offer. The per-mode win checks derive from it.
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "level/services/IGameModeManager.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class WinCheckState : public lib::fsm::AbstractState {
public:
    using Inject = di::Deps<IGameModeManager&>;

    explicit WinCheckState(IGameModeManager& gameModeManager);

    // Taken for InProgress (and any other value than Win and Lose).
    const lib::fsm::Transition& Continue() const { return continue_; }
    void SetContinue(const lib::fsm::Transition& transition) { continue_ = transition; }
    const lib::fsm::Transition& Win() const { return win_; }
    void SetWin(const lib::fsm::Transition& transition) { win_ = transition; }
    const lib::fsm::Transition& Lose() const { return lose_; }
    void SetLose(const lib::fsm::Transition& transition) { lose_ = transition; }
    std::vector<lib::fsm::Transition> TransitionProperties() const override;

    // Evaluates the status once and takes the matching transition.
    void Enter() override;

protected:
    // The level's status now; by default the game mode's rules.
    virtual bubbleshooter::GameplayStatus EvaluateStatus();

    IGameModeManager& gameModeManager_;

private:
    lib::fsm::Transition continue_;
    lib::fsm::Transition win_;
    lib::fsm::Transition lose_;
};

}  // namespace kq::qb::bubbleshooter
