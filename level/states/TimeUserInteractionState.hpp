#pragma once
// The interaction state of beat-the-clock levels: the clock running out while the player has not
// started an aim ends the play.
#include <vector>

#include "level/states/UserInteractionState.hpp"
#include "level/states/LevelTimeUpListener.hpp"

namespace kq::qb::bubbleshooter {

class TimeUserInteractionState : public UserInteractionState {
public:
    using Inject = UserInteractionState::Inject;
    TimeUserInteractionState(di::SignalBus& signalBus, lib::input::InputManager& inputManager,
                             HopperManager& hopperManager, CameraRigManager& cameraRigManager)
        : UserInteractionState(signalBus, inputManager, hopperManager, cameraRigManager),
          timeUpListener_(signalBus) {}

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
    LevelTimeUpListener timeUpListener_;
};

}  // namespace kq::qb::bubbleshooter
