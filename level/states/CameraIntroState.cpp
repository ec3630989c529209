/*
 * Starts the intro scroll and takes Finished when it completes; a touch meanwhile asks the rig to
 * fast-forward. Both requests carry a completion guarded by the same per-entry lifetime, so
 * whichever arrives first ends the entry and the other finds its token dead.
 */
#include "level/states/CameraIntroState.hpp"

#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

CameraIntroState::CameraIntroState(const IntroSequenceConfiguration& introSequence, CameraRigManager& cameraRigManager,
                                   lib::input::InputManager& inputManager, IPlatformManager& platformManager)
    : introSequence_(introSequence),
      cameraRigManager_(cameraRigManager),
      inputManager_(inputManager),
      platformManager_(platformManager) {}

CameraIntroState::~CameraIntroState() { CameraIntroState::Dispose(); }

void CameraIntroState::Enter() {
    entry_ = std::make_unique<engine::Lifetime>();
    inputManager_.OnTouchStart.Add(this, [this](const lib::input::InputGesture&) { OnTouchStart(); });
    // Set before PlayIntro because that call may complete at once, and RemoveTouchHandler skips
    // the removal while this is false.
    listening_ = true;
    // The callback checks a token instead of entry_, which could by then belong to a later entry.
    const engine::LifetimeToken token = entry_->Token();
    // A camera already at its target completes inside this call, before the shadow is switched on.
    cameraRigManager_.PlayIntro(introSequence_.DelayBeforeIntroStart(), [this, token] {
        if (token.Alive()) OnIntroComplete();
    });
    platformManager_.ToggleShadow(true);
}

void CameraIntroState::Leave() {
    RemoveTouchHandler();
    entry_.reset();
}

void CameraIntroState::Dispose() { Leave(); }

void CameraIntroState::RemoveTouchHandler() {
    if (listening_) inputManager_.OnTouchStart.Remove(this);
    listening_ = false;
}

void CameraIntroState::OnTouchStart() {
    // Removed first, so further touches in this entry do not request another fast-forward.
    RemoveTouchHandler();
    if (!entry_) return;
    const engine::LifetimeToken token = entry_->Token();
    cameraRigManager_.FastForward([this, token] {
        if (token.Alive()) OnIntroComplete();
    });
}

void CameraIntroState::OnIntroComplete() {
    // Only one completion moves the machine, whichever scroll it came from.
    entry_.reset();
    RemoveTouchHandler();
    TakeTransition(finiteStateMachine_, Finished(), "CameraIntroState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
