#pragma once
// The aiming state of beat-the-clock levels: the clock running out cancels the aim and ends the
// play at once.
#include <vector>

#include "level/states/AimingState.hpp"

namespace kq::qb::bubbleshooter {

class TimeAimingState : public AimingState {
public:
    using AimingState::AimingState;
    using Inject = AimingState::Inject;
    ~TimeAimingState() override;

    // Taken on LevelTimeUpSignal, after AimingCancelledSignal and GameModeTimeEndedSignal.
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
