/*
 * While this state is current, three input events and the spawn signal are turned into its three
 * transitions. Enter registers the handlers, and Leave or Dispose removes them. Two flags record
 * what is registered, which lets the clean-up run more than once. Touch starts and held samples
 * can lead to an aim, whereas the launcher swap is decided only when the finger lifts.
 */
#include "level/states/UserInteractionState.hpp"

#include "board/components/IPowerUpGroupComponent.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

UserInteractionState::UserInteractionState(di::SignalBus& signalBus, lib::input::InputManager& inputManager,
                                           HopperManager& hopperManager, CameraRigManager& cameraRigManager)
    : signalBus_(signalBus),
      inputManager_(inputManager),
      hopperManager_(hopperManager),
      cameraRigManager_(cameraRigManager) {}

UserInteractionState::~UserInteractionState() { UserInteractionState::Dispose(); }

std::vector<lib::fsm::Transition> UserInteractionState::TransitionProperties() const {
    return {screenTouch_, hopperTouch_, grulkPowerSpawn_};
}

void UserInteractionState::Enter() {
    inputManager_.OnTouchStart.Add(this, [this](const lib::input::InputGesture& g) { OnTouch(g); });
    inputManager_.OnTouchDown.Add(this, [this](const lib::input::InputGesture& g) { OnTouch(g); });
    inputManager_.OnTouchUp.Add(this, [this](const lib::input::InputGesture& g) { OnTouchUp(g); });
    inputSubscribed_ = true;
    signalBus_.Fire(signals::UserInteractionStateEnter{});
    // Subscribed after the enter signal, so a spawn fired during that call does not reach this
    // state.
    signalBus_.Subscribe<signals::GrulkPowerSpawnSignal>(this, &UserInteractionState::OnGrulkPowerSpawn);
    spawnSubscribed_ = true;
}

void UserInteractionState::Leave() {
    // The input handlers go first, so no touch can reach this state while the leave signal is
    // being handled.
    RemoveInputHandlers();
    signalBus_.Fire(signals::UserInteractionStateLeave{});
    if (spawnSubscribed_) {
        signalBus_.TryUnsubscribe<signals::GrulkPowerSpawnSignal>(this, &UserInteractionState::OnGrulkPowerSpawn);
        spawnSubscribed_ = false;
    }
}

void UserInteractionState::Dispose() {
    // After a Leave both flags are false, so a later Dispose, including the destructor's, touches
    // neither the input manager nor the bus.
    RemoveInputHandlers();
    // The bus may have ended before the state; its subscriptions then ended with it.
    if (spawnSubscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::GrulkPowerSpawnSignal>(this, &UserInteractionState::OnGrulkPowerSpawn);
    }
    spawnSubscribed_ = false;
}

void UserInteractionState::RemoveInputHandlers() {
    if (!inputSubscribed_) return;
    inputSubscribed_ = false;
    inputManager_.OnTouchStart.Remove(this);
    inputManager_.OnTouchDown.Remove(this);
    inputManager_.OnTouchUp.Remove(this);
}

void UserInteractionState::OnTouch(const lib::input::InputGesture& gesture) {
    if (gesture.IsOverUi()) {
        signalBus_.Fire(signals::AimingCancelledSignal{});
        return;
    }
    const engine::Vector3 point = gesture.GetWorldPosition(cameraRigManager_.GameplayFieldDistance());
    // A press on the launcher is left for OnTouchUp. If that finger slides off the launcher while
    // held, the next sample outside it passes this test and starts an aim. A gesture that began
    // over the UI or off the screen never does, even once it reaches the field.
    if (hopperManager_.IsTouchInsideHopper(point) || gesture.StartedOverUi() || gesture.StartedOutOfScreen()) return;
    TakeTransition(finiteStateMachine_, screenTouch_, "UserInteractionState", "ScreenTouch");
}

void UserInteractionState::OnTouchUp(const lib::input::InputGesture& gesture) {
    if (gesture.StartedOverUi() || gesture.IsOverUi()) return;
    const auto primary = hopperManager_.PrimaryEntity();
    // With a power-up as the primary entity a tap on the launcher does nothing: no rotation, no
    // sound and no transition.
    if (primary && primary->HasComponentGroup<lib::rack::components::IPowerUpGroupComponent>()) return;
    const engine::Vector3 point = gesture.GetWorldPosition(cameraRigManager_.GameplayFieldDistance());
    // Only the lifting point is tested against the launcher here; where the touch began matters
    // only for the UI check above.
    if (!hopperManager_.IsTouchInsideHopper(point)) return;
    hopperManager_.RotateBubbles(true);
    signalBus_.Fire(lib::audio::PlayAudioButtonEventSignal(lib::audio::ButtonType::Generic));
    TakeTransition(finiteStateMachine_, hopperTouch_, "UserInteractionState", "HopperTouch");
}

void UserInteractionState::OnGrulkPowerSpawn() {
    TakeTransition(finiteStateMachine_, grulkPowerSpawn_, "UserInteractionState", "GrulkPowerSpawn");
}

}  // namespace kq::qb::bubbleshooter
