#pragma once
// The interaction state of beat-the-clock levels: the clock running out while the player has not
// started an aim ends the play.
#include <vector>

#include "level/states/UserInteractionState.hpp"

namespace kq::qb::bubbleshooter {

class TimeUserInteractionState : public UserInteractionState {
public:
    using UserInteractionState::UserInteractionState;
    using Inject = UserInteractionState::Inject;
    ~TimeUserInteractionState() override;

    // Taken on LevelTimeUpSignal, after GameModeTimeEndedSignal.
    const lib::fsm::Transition& TimeUp() const { return timeUp_; }
    void SetTimeUp(const lib::fsm::Transition& transition) { timeUp_ = transition; }
    std::vector<lib::fsm::Transition> TransitionProperties() const override;

    void Enter() override;
    void Leave() override;
    void Dispose() override;

private:
    void OnLevelTimeUp();

    lib::fsm::Transition timeUp_;
    bool timeSubscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
