#pragma once
// The level waits for the player: a touch on the play field starts an aim, a tap on the launcher
// swaps its bubbles, and a character-power spawn pauses the interaction.
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/input/InputManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class UserInteractionState : public lib::fsm::AbstractState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, lib::input::InputManager&, HopperManager&, CameraRigManager&>;

    UserInteractionState(di::SignalBus& signalBus, lib::input::InputManager& inputManager,
                         HopperManager& hopperManager, CameraRigManager& cameraRigManager);
    ~UserInteractionState() override;

    // Push of the aiming state: a touch on the play field.
    const lib::fsm::Transition& ScreenTouch() const { return screenTouch_; }
    void SetScreenTouch(const lib::fsm::Transition& transition) { screenTouch_ = transition; }
    // Push of the launcher-swap state: a tap on the launcher.
    const lib::fsm::Transition& HopperTouch() const { return hopperTouch_; }
    void SetHopperTouch(const lib::fsm::Transition& transition) { hopperTouch_ = transition; }
    // Push of the spawn pause: character powers were placed on the board.
    const lib::fsm::Transition& GrulkPowerSpawn() const { return grulkPowerSpawn_; }
    void SetGrulkPowerSpawn(const lib::fsm::Transition& transition) { grulkPowerSpawn_ = transition; }
    std::vector<lib::fsm::Transition> TransitionProperties() const override;

    void Enter() override;
    void Leave() override;
    // Removes the input handlers.
    void Dispose() override;

protected:
    // A touch start or a held-finger sample.
    void OnTouch(const lib::input::InputGesture& gesture);
    // A finger lifted: the launcher swap when it was a tap on the launcher.
    void OnTouchUp(const lib::input::InputGesture& gesture);
    void OnGrulkPowerSpawn();
    void RemoveInputHandlers();

    di::SignalBus& signalBus_;
    lib::input::InputManager& inputManager_;
    HopperManager& hopperManager_;
    CameraRigManager& cameraRigManager_;

private:
    lib::fsm::Transition screenTouch_;
    lib::fsm::Transition hopperTouch_;
    lib::fsm::Transition grulkPowerSpawn_;
    bool spawnSubscribed_ = false;
    bool inputSubscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
