#pragma once
// The aiming state of beat-the-clock levels: the clock running out cancels the aim and ends the
// play at once.
#include "level/states/AimingState.hpp"
#include "level/states/TimeUpState.hpp"

namespace kq::qb::bubbleshooter {

class TimeAimingState : public TimeUpState<AimingState> {
public:
    using Inject = AimingState::Inject;
    TimeAimingState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration,
                    lib::input::InputManager& inputManager, HopperManager& hopperManager,
                    CameraRigManager& cameraRigManager, LauncherManager& launcherManager)
        : TimeUpState(signalBus, configuration, inputManager, hopperManager, cameraRigManager, launcherManager) {}

private:
    // Fires AimingCancelledSignal and GameModeTimeEndedSignal, then takes TimeUp.
    void OnLevelTimeUp() override;
};

}  // namespace kq::qb::bubbleshooter
