#pragma once
// The interaction state of beat-the-clock levels: the clock running out while the player has not
// started an aim ends the play.
#include "level/states/TimeUpState.hpp"
#include "level/states/UserInteractionState.hpp"

namespace kq::qb::bubbleshooter {

class TimeUserInteractionState : public TimeUpState<UserInteractionState> {
public:
    using Inject = UserInteractionState::Inject;
    TimeUserInteractionState(di::SignalBus& signalBus, lib::input::InputManager& inputManager,
                             HopperManager& hopperManager, CameraRigManager& cameraRigManager)
        : TimeUpState(signalBus, inputManager, hopperManager, cameraRigManager) {}

private:
    // Fires GameModeTimeEndedSignal, then takes TimeUp.
    void OnLevelTimeUp() override;
};

}  // namespace kq::qb::bubbleshooter
