#pragma once
// The aiming state of beat-the-clock levels: the clock running out cancels the aim and ends the
// play at once.
#include <vector>

#include "level/states/AimingState.hpp"
#include "level/states/LevelTimeUpListener.hpp"

namespace kq::qb::bubbleshooter {

class TimeAimingState : public AimingState {
public:
    using Inject = AimingState::Inject;
    TimeAimingState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration,
                    lib::input::InputManager& inputManager, HopperManager& hopperManager,
                    CameraRigManager& cameraRigManager, LauncherManager& launcherManager)
        : AimingState(signalBus, configuration, inputManager, hopperManager, cameraRigManager, launcherManager),
          timeUpListener_(signalBus) {}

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
    LevelTimeUpListener timeUpListener_;
};

}  // namespace kq::qb::bubbleshooter
