#include "level/escort/EscortModeLoseSequenceState.hpp"

#include "level/camera/CameraRigView.hpp"
#include "level/services/IEscortCharacterView.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace s = lib::bubbleshooter::signals;

EscortModeLoseSequenceState::EscortModeLoseSequenceState(di::SignalBus& signalBus, CameraRigManager& cameraRigManager)
    : signalBus_(signalBus), cameraRigManager_(cameraRigManager) {
    signalBus_.Subscribe<s::EscortModeInitializedSignal>(this, &EscortModeLoseSequenceState::OnEscortModeInitialized);
    subscribed_ = true;
}

EscortModeLoseSequenceState::~EscortModeLoseSequenceState() { Dispose(); }

void EscortModeLoseSequenceState::Dispose() {
    Leave();
    if (!subscribed_) return;
    subscribed_ = false;
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<s::EscortModeInitializedSignal>(this,
                                                                  &EscortModeLoseSequenceState::OnEscortModeInitialized);
    }
}

void EscortModeLoseSequenceState::OnEscortModeInitialized(const s::EscortModeInitializedSignal& signal) {
    rackEndCharacter_ =
        signal.RackEndCharacter == nullptr ? engine::ObjectRef<engine::GameObject>{} : signal.RackEndCharacter->Ref();
}

IEscortCharacterView* EscortModeLoseSequenceState::CharacterView() const {
    engine::GameObject* character = rackEndCharacter_.Get();
    return character == nullptr ? nullptr : character->GetComponent<IEscortCharacterView>();
}

void EscortModeLoseSequenceState::Enter() {
    IEscortCharacterView* view = CharacterView();
    render::Camera* camera = nullptr;
    if (CameraRigView* rig = cameraRigManager_.GetCameraRigView()) camera = rig->Bubbles();
    if (view == nullptr || !view->IsVisible(camera)) {
        TakeTransition(finiteStateMachine_, Finished(), "EscortModeLoseSequenceState", "Finished");
        return;
    }
    view->OnFailAnimationFinished().Remove(this);
    view->OnFailAnimationFinished().Add(this, [this] { OnFailAnimationFinished(); });
    view->PlayFailAnimation();
}

void EscortModeLoseSequenceState::Leave() {
    if (IEscortCharacterView* view = CharacterView()) view->OnFailAnimationFinished().Remove(this);
}

void EscortModeLoseSequenceState::OnFailAnimationFinished() {
    if (IEscortCharacterView* view = CharacterView()) view->OnFailAnimationFinished().Remove(this);
    TakeTransition(finiteStateMachine_, Finished(), "EscortModeLoseSequenceState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
