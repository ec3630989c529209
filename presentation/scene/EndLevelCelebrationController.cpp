/*
 * Runs the celebration after a won level as a chain of five states, from the label to the result
 * screen. Each state starts its work in Enter and ends through the shared Finish, which sends that
 * state's own Finished transition to the state machine. What triggers Finish differs: a timer, a
 * scene callback followed by a timer, the end of the camera tween, or a popup signal followed by a
 * timer. The controller's constructor wires the transitions, and the last one has no target, which
 * marks the end of the sequence.
 */
#include "presentation/scene/EndLevelCelebrationController.hpp"

#include <typeinfo>

#include "foundation/fsm/ClassName.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/effects/FogSettings.hpp"
#include "presentation/scene/BlurTransitionView.hpp"
#include "presentation/trace/ViewTrace.hpp"

namespace kq::qb::bubbleshooter::celebration {

namespace signals = lib::bubbleshooter::signals;

namespace {

std::string StateName(const lib::fsm::IState& state) {
    return lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(typeid(state)));
}

}  // namespace

// With a zero or negative delay the transition happens inside this call, so callers make it their
// last step.
void CelebrationState::FinishAfter(float delay) {
    if (delay <= 0.0f) {
        Finish();
        return;
    }
    // The callback captures a bare this, so the timer is linked to the state's token and ends with
    // the state.
    delay_ = ::tween::DelayedCall(delay, [this] { Finish(); }).SetLink(Token());
}

void CelebrationState::Finish() {
    if (finiteStateMachine_ == nullptr) return;
    finiteStateMachine_->DoTransition(Finished);
}

void LevelCompleteLabelState::Enter() {
    signalBus_.Fire(signals::LevelCompleteLabelStateEnteredSignal{});
    scene_.InstantiateGameWinCelebration();
    FinishAfter(config_.LabelAnimationStateDuration());
}

void GrulkAnimationState::Enter() {
    scene_.TriggerLevelWinAnimation();
    FinishAfter(config_.GrulkAnimationStateDuration());
}

void HopperScoringState::Enter() {
    // This callback belongs to the scene and has no tween link, so it checks a copy of the token
    // before touching the state.
    scene_.LaunchRemainingHopperBubbles([this, token = Token()] {
        if (token.Alive()) OnHopperEmptied();
    });
}

void HopperScoringState::OnHopperEmptied() {
    scene_.ShowHopper(false);
    FinishAfter(config_.HopperAnimationStateDuration());
}

void CameraTransitionState::Enter() {
    scene_.DetachPlatform();
    DoIntro();
    scene_.HideTopBar();
}

// The first half goes from wherever the camera is now to the middle position, and its completion
// starts the second half. The bubble burst plays alongside it.
void CameraTransitionState::DoIntro() {
    CallUiTransition(false);
    move_ = MoveCamera(scene_.CameraPosition(), MidPosition(), config_.EndLevelTransitionIntroDuration(),
                       config_.CameraEasingIntro(), [this] { DoOutro(); });
    DoBubbleBurst();
}

// Called once per half, and each call creates a new view that destroys itself when its half ends.
// If the template is unusable the effect is left out, but the camera move continues.
void CameraTransitionState::CallUiTransition(bool isOutro) {
    if (!config_.UseBlurTransitionEffect()) return;
    engine::GameObject* object = scene_.Instantiate(config_.BlurTransitionPrefab(), engine::Vector3::Zero(),
                                                    scene_.CameraRigTransform());
    BlurTransitionView* view = object == nullptr ? nullptr : object->GetComponent<BlurTransitionView>();
    if (view == nullptr) {
        engine::Log::Error(lib::Format("The blur transition template {0} has no BlurTransitionView",
                                       config_.BlurTransitionPrefab()));
        return;
    }
    // The configurations must be set first, because the transition reads them as it starts.
    view->SetConfigurations(config_, backgrounds_);
    view->DoMotionBlurTransition(scene_.CurrentBackgroundIndex(), isOutro);
}

void CameraTransitionState::DoBubbleBurst() {
    engine::Transform* container = scene_.EndLevelCelebrationContainer();
    engine::GameObject* burst = scene_.Instantiate(config_.BubbleParticlesBurst(),
                                                   container == nullptr ? engine::Vector3::Zero() : container->Position(),
                                                   container);
    if (burst == nullptr) return;
    // Puts the burst at its container's origin, or at the world origin when there is no container.
    burst->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    if (auto* particles = burst->GetComponentInChildren<render::ParticleSystem>()) particles->Play();
}

void CameraTransitionState::DoOutro() {
    CallUiTransition(true);
    // The backdrop is created at the end position while the camera is still at the middle one, so
    // it is in place before the camera arrives.
    SetupPrefab(scene_.CurrentBackgroundIndex());
    move_ = MoveCamera(MidPosition(), EndPosition(), config_.EndLevelTransitionOutroDuration(), config_.CameraEasingOutro(),
                       [this] {
                           // Finishes only while this state is current, so a late completion
                           // cannot push the machine on from another state.
                           if (finiteStateMachine_ != nullptr && finiteStateMachine_->CurrentState() == this) Finish();
                       });
}

void CameraTransitionState::SetupPrefab(int index) {
    const auto& backdrops = backgrounds_.EndLevelBackgrounds();
    // The negative check comes first, so the cast to an unsigned index is valid. An entry with an
    // empty prefab name is reported like a missing one, and the camera move goes on without a
    // backdrop.
    if (index < 0 || index >= static_cast<int>(backdrops.size()) || backdrops[static_cast<std::size_t>(index)].Prefab().empty()) {
        engine::Log::Error(lib::Format(BlurTransitionView::MissingBackgroundError, index));
        return;
    }
    engine::GameObject* backdrop = scene_.Instantiate(backdrops[static_cast<std::size_t>(index)].Prefab(), EndPosition(), nullptr);
    if (backdrop == nullptr) return;
    // The fog change gets the same duration as the second half, so it runs along with the camera.
    if (auto* fog = backdrop->GetComponentInChildren<SetFogSettings>()) fog->Animate(config_.EndLevelTransitionOutroDuration());
}

::tween::Tween CameraTransitionState::MoveCamera(engine::Vector3 from, engine::Vector3 to, float duration, ::tween::Ease ease,
                                                 std::function<void()> onComplete) {
    // Both halves share this member and the first leaves it at 1, so it is reset here. Only one
    // move may run at a time, since a second would restart the progress of the first.
    progress_ = 0.0f;
    // Interpolates between the two points: from y = 0 to y = 8 at progress 0.25 the camera is at y
    // = 2.
    auto place = [this, from, to] { scene_.SetCameraPosition(from + (to - from) * progress_); };
    return ::tween::To<float>([this] { return progress_; }, [this](float p) { progress_ = p; }, 1.0f, duration)
        .SetEase(ease)
        .OnUpdate(place)
        .OnComplete([place, onComplete = std::move(onComplete)] {
            // Places the camera once more at the final progress before handing over, so the next
            // step starts from the exact end position.
            place();
            onComplete();
        })
        .SetLink(Token());
}

LevelResultScreenState::~LevelResultScreenState() {
    // Destruction while the popup is still open would leave the bus with a handler on a dead
    // object. The Try form also covers a state that was never entered or has already unsubscribed.
    signalBus_.TryUnsubscribe<signals::LevelResultPopupClosedSignal>(this, &LevelResultScreenState::OnLevelResultClosedSignal);
}

void LevelResultScreenState::Enter() {
    // Subscribing before firing means that a close signal sent in direct response is not missed.
    signalBus_.Subscribe<signals::LevelResultPopupClosedSignal>(this, &LevelResultScreenState::OnLevelResultClosedSignal);
    signalBus_.Fire(signals::LevelResultScreenStateEnteredSignal{});
}

void LevelResultScreenState::OnLevelResultClosedSignal() {
    // Unsubscribing first keeps a repeated close signal from starting a second delay and finishing
    // twice.
    signalBus_.TryUnsubscribe<signals::LevelResultPopupClosedSignal>(this, &LevelResultScreenState::OnLevelResultClosedSignal);
    FinishAfter(config_.ResultPanelStateDuration());
}

// The first state is copied into the machine, not moved, because its name and its transition are
// still read from the parameter.
EndLevelCelebrationController::EndLevelCelebrationController(std::shared_ptr<LevelCompleteLabelState> levelCompleteLabelState,
                                                             std::shared_ptr<GrulkAnimationState> grulkAnimationState,
                                                             std::shared_ptr<HopperScoringState> hopperScoringState,
                                                             std::shared_ptr<CameraTransitionState> cameraTransitionState,
                                                             std::shared_ptr<LevelResultScreenState> levelResultScreenState)
    : stateMachine_(levelCompleteLabelState), firstStateName_(StateName(*levelCompleteLabelState)) {
    // The transitions hold raw pointers, so they are wired before the moves below empty the shared
    // pointers. The machine's ownership then keeps those states alive.
    levelCompleteLabelState->Finished = {levelCompleteLabelState.get(), grulkAnimationState.get(), lib::fsm::Mode::Push};
    grulkAnimationState->Finished = {grulkAnimationState.get(), hopperScoringState.get(), lib::fsm::Mode::Push};
    hopperScoringState->Finished = {hopperScoringState.get(), cameraTransitionState.get(), lib::fsm::Mode::Push};
    cameraTransitionState->Finished = {cameraTransitionState.get(), levelResultScreenState.get(), lib::fsm::Mode::Push};
    levelResultScreenState->Finished = {levelResultScreenState.get(), nullptr, lib::fsm::Mode::Push};
    stateMachine_.AddState(std::move(grulkAnimationState));
    stateMachine_.AddState(std::move(hopperScoringState));
    stateMachine_.AddState(std::move(cameraTransitionState));
    stateMachine_.AddState(std::move(levelResultScreenState));
    stateMachine_.Transitioned().Add([this](const lib::fsm::Transition& transition) {
        // A null target is the end of the sequence. It must return here, since the trace below
        // dereferences the target.
        if (transition.To() == nullptr) {
            ::kq::qb::presentation::ViewTrace::RecordCelebration("sequence", "finish");
            onFinish_.Invoke();
            return;
        }
        ::kq::qb::presentation::ViewTrace::RecordCelebration(StateName(*transition.To()), "enter");
    });
}

// Runs once; later calls are ignored. The flag is set before the machine starts, so a call made
// during the start is ignored too. The first entry is recorded before Start, which keeps the trace
// in order even if the first state finishes at once.
void EndLevelCelebrationController::StartSequence() {
    if (started_) return;
    started_ = true;
    ::kq::qb::presentation::ViewTrace::RecordCelebration(firstStateName_, "enter");
    stateMachine_.Start();
}

}  // namespace kq::qb::bubbleshooter::celebration
