/*
 * Adds one thing to normal aiming: the escort object is shown in ghost mode while the predicted
 * shot would land in its cell. A signal delivers the object, each shot prediction compares cells,
 * and lifting the finger ends ghost mode. The object is held by reference and looked up again at
 * each use, so when it is absent this state behaves like its base class.
 */
#include "level/escort/EscortModeAimingState.hpp"

#include "level/services/IEscortObjectView.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace s = lib::bubbleshooter::signals;

EscortModeAimingState::EscortModeAimingState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration,
                                             lib::input::InputManager& inputManager, HopperManager& hopperManager,
                                             CameraRigManager& cameraRigManager, LauncherManager& launcherManager,
                                             lib::rack::IGridManager& gridManager)
    : AimingState(signalBus, configuration, inputManager, hopperManager, cameraRigManager, launcherManager),
      gridManager_(gridManager) {
    // Subscribing in the constructor catches an announcement made before the state is first
    // entered.
    signalBus_.Subscribe<s::EscortModeInitializedSignal>(this, &EscortModeAimingState::OnEscortModeInitialized);
    subscribed_ = true;
}

EscortModeAimingState::~EscortModeAimingState() { Dispose(); }

void EscortModeAimingState::Dispose() {
    // The flag makes the unsubscription happen once, but the base Dispose below runs on every
    // call, including the destructor's, so it has to tolerate repeats.
    if (subscribed_) {
        subscribed_ = false;
        if (!signalBus_.IsEnded()) {
            signalBus_.TryUnsubscribe<s::EscortModeInitializedSignal>(this,
                                                                      &EscortModeAimingState::OnEscortModeInitialized);
        }
    }
    AimingState::Dispose();
}

void EscortModeAimingState::OnEscortModeInitialized(const s::EscortModeInitializedSignal& signal) {
    // A signal without an object clears the one held before.
    escortObject_ = signal.EscortObject == nullptr ? engine::ObjectRef<engine::GameObject>{} : signal.EscortObject->Ref();
}

void EscortModeAimingState::UpdateShotPredictionInfo(const s::ShotPredictionSignal& signal) {
    AimingState::UpdateShotPredictionInfo(signal);
    engine::GameObject* escort = escortObject_.Get();
    if (escort == nullptr) return;
    // Converted anew for each prediction, so an escort that has moved is compared at its present
    // cell.
    const engine::Vector2Int escortCell = gridManager_.ConvertWorldToOffsetCoordinates(escort->GetTransform().Position());
    // Passes false as well as true: with the escort in cell (3, 5), a landing at (3, 5) turns
    // ghost mode on and one at (4, 5) turns it off.
    SetGhostMode(signal.ShotModel.LandingGridCoord == escortCell);
}

void EscortModeAimingState::OnTouchUp(const lib::input::InputGesture& gesture) {
    // Switched off before the base class handles the release, so it ends whatever that handling
    // does.
    SetGhostMode(false);
    AimingState::OnTouchUp(gesture);
}

void EscortModeAimingState::SetGhostMode(bool ghost) {
    engine::GameObject* escort = escortObject_.Get();
    if (escort == nullptr) return;
    if (auto* view = escort->GetComponent<IEscortObjectView>()) view->GhostMode(ghost);
}

}  // namespace kq::qb::bubbleshooter
