#pragma once
// Aiming in escort levels: while the predicted landing cell is the escort object's cell the object
// is shown ghosted (the bubble would pass through it); lifting the finger always ends the ghosting
// before the shot or the cancellation.
#include "board/grid/IGridManager.hpp"
#include "level/states/AimingState.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::lib::bubbleshooter::signals {
struct EscortModeInitializedSignal;
}

namespace kq::qb::bubbleshooter {

class IEscortObjectView;

class EscortModeAimingState final : public AimingState {
public:
    using Inject = di::Deps<di::SignalBus&, const BubbleShooterConfiguration&, lib::input::InputManager&,
                            HopperManager&, CameraRigManager&, LauncherManager&, lib::rack::IGridManager&>;
    // Also listens to EscortModeInitializedSignal for the escort object.
    EscortModeAimingState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration,
                          lib::input::InputManager& inputManager, HopperManager& hopperManager,
                          CameraRigManager& cameraRigManager, LauncherManager& launcherManager,
                          lib::rack::IGridManager& gridManager);
    ~EscortModeAimingState() override;

    void Dispose() override;
    void OnTouchUp(const lib::input::InputGesture& gesture) override;
    void UpdateShotPredictionInfo(const lib::bubbleshooter::signals::ShotPredictionSignal& signal) override;

private:
    void OnEscortModeInitialized(const lib::bubbleshooter::signals::EscortModeInitializedSignal& signal);
    void SetGhostMode(bool ghost);

    lib::rack::IGridManager& gridManager_;
    engine::ObjectRef<engine::GameObject> escortObject_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
