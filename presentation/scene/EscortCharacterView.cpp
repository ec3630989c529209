/*
 * Drives the escort character's animator and turns animator state changes into events. Awake
 * resolves the animator and anchor and hashes the enum names that the parameter setters and tag
 * checks rely on, so it has to run before them. Construct subscribes to the bus; the escort set-up
 * signal stores the object to watch and starts the idle timer, which re-arms itself until its
 * tween is killed. Animator enter and exit signals come back over the same bus, are filtered by
 * handle, and then steer the eyes or raise the finished events.
 */
#include "presentation/scene/EscortCharacterView.hpp"

#include "foundation/animation/AnimationUtils.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter::view {
namespace {
namespace signals = lib::bubbleshooter::signals;
}  // namespace

void EscortCharacterView::Awake() {
    // A template that names no animator or anchor uses its own animator and its anchor child.
    if (animator == nullptr) animator = GetGameObject().GetComponent<anim::AnimatorComponent>();
    // An anchor set beforehand wins. The search runs through the direct children without stopping,
    // so with duplicate names the last match is taken.
    if (escortObjectHighFiveAnchor == nullptr) {
        for (const auto& child : GetGameObject().Children()) {
            if (child->Name() == HighFiveAnchorName) escortObjectHighFiveAnchor = &child->GetTransform();
        }
    }
    auto parameters = lib::animation::AnimationUtils::CreateHashes<EscortCharacterAnimationParameters>(
        EscortCharacterAnimationParametersComparer{});
    auto tags = lib::animation::AnimationUtils::CreateHashes<EscortCharacterAnimationStateTags>(
        EscortCharacterAnimationStateTagsComparer{});
    // The enum values double as array indexes, and the two enums are ordered differently: index 1
    // is Fail among the parameters but Idle among the tags. Both must keep exactly the values 0 to
    // 2 to fit this loop and the arrays.
    for (int i = 0; i < 3; ++i) {
        parameterHashes_[i] = parameters[static_cast<EscortCharacterAnimationParameters>(i)];
        tagHashes_[i] = tags[static_cast<EscortCharacterAnimationStateTags>(i)];
    }
}

void EscortCharacterView::Construct(di::SignalBus& signalBus, PresentationRandom* presentationRandom) {
    signalBus_ = &signalBus;
    // A source that is already set is kept, so an assigned generator takes precedence over the
    // injected one.
    if (random == nullptr && presentationRandom != nullptr) random = presentationRandom;
    // The level bus ends with the scene; the token keeps a destroyed view from being called before.
    const auto alive = Token();
    signalBus.Subscribe<signals::EscortModeInitializedSignal>(
        this, [this, alive](const signals::EscortModeInitializedSignal& s) {
            if (alive.Alive()) OnEscortModeInitializedSignal(s);
        });
    signalBus.Subscribe<signals::DesperateBuyPurchasedSignal>(this, [this, alive] {
        if (alive.Alive() && animator != nullptr) animator->GetAnimator().SetBool(Parameter(EscortCharacterAnimationParameters::Fail), false);
    });
    signalBus.Subscribe<lib::animation::AnimatorStateEnterSignal>(
        this, [this, alive](const lib::animation::AnimatorStateEnterSignal& s) {
            if (alive.Alive()) OnAnimatorStateEnter(s);
        });
    signalBus.Subscribe<lib::animation::AnimatorStateExitSignal>(
        this, [this, alive](const lib::animation::AnimatorStateExitSignal& s) {
            if (alive.Alive()) OnAnimatorStateExit(s);
        });
}

// Tests a single point, the renderer's position or else the view's own, not the whole mesh. The z
// check rejects points behind the camera, whose x and y can still fall within 0 to 1.
bool EscortCharacterView::IsVisible(const render::Camera* camera) const {
    if (camera == nullptr) return true;
    const engine::Transform& at = meshRenderer != nullptr ? meshRenderer->GetTransform() : GetTransform();
    const engine::Vector3 v = camera->WorldToViewportPoint(at.Position());
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

engine::Transform* EscortCharacterView::EscortObject() const {
    engine::GameObject* object = escortObject_.Get();
    return object == nullptr ? nullptr : &object->GetTransform();
}

void EscortCharacterView::PlayFailAnimation() {
    // Killed first, so that no pending Idle trigger interrupts the fail animation. The timer
    // re-arms only from its own callback, so it stays off until another set-up signal.
    extraIdleScheduledTween_.Kill();
    // Fail is a bool rather than a trigger: it holds until the purchase handler clears it.
    if (animator != nullptr) animator->GetAnimator().SetBool(Parameter(EscortCharacterAnimationParameters::Fail), true);
}

void EscortCharacterView::PlayHighFiveAnimation() {
    extraIdleScheduledTween_.Kill();
    if (animator != nullptr) animator->GetAnimator().SetTrigger(Parameter(EscortCharacterAnimationParameters::HighFive));
}

void EscortCharacterView::PlayExtraIdle() {
    if (animator != nullptr) animator->GetAnimator().SetTrigger(Parameter(EscortCharacterAnimationParameters::Idle));
}

bool EscortCharacterView::IsStatePlaying(EscortCharacterAnimationStateTags tag) const {
    // Looks at animator layer 0 only.
    return animator != nullptr && animator->GetAnimator().GetCurrentAnimatorStateInfo(0).TagHash == Tag(tag);
}

bool EscortCharacterView::IsMine(anim::AnimatorHandle handle) const {
    return animator != nullptr && animator->GetAnimator().Handle() == handle;
}

void EscortCharacterView::OnEscortModeInitializedSignal(const signals::EscortModeInitializedSignal& signal) {
    escortObject_ = engine::ObjectRef<engine::GameObject>(signal.EscortObject);
    ScheduleNextExtraIdle();
}

void EscortCharacterView::ScheduleNextExtraIdle() {
    auto& source = random != nullptr ? *random : lib::RandomExtensions::Shared();
    const float delay =
        extraIdleIntervalMin + static_cast<float>(source.NextDouble()) * (extraIdleIntervalMax - extraIdleIntervalMin);
    // The link to the view's token ties the callback, which captures this, to the view's lifetime.
    extraIdleScheduledTween_ = tween::DelayedCall(delay, [this] {
                                   PlayExtraIdle();
                                   ScheduleNextExtraIdle();
                               }).SetLink(Token());
}

void EscortCharacterView::OnAnimatorStateEnter(const lib::animation::AnimatorStateEnterSignal& signal) {
    // Signals of other animators arrive on the same bus and could carry the same tag, so the
    // handle is compared first.
    if (!IsMine(signal.Animator())) return;
    if (signal.StateInfo().TagHash == Tag(EscortCharacterAnimationStateTags::Idle) && eyesTracker != nullptr) {
        eyesTracker->StartTracking(EscortObject());
    }
}

void EscortCharacterView::OnAnimatorStateExit(const lib::animation::AnimatorStateExitSignal& signal) {
    if (!IsMine(signal.Animator())) return;
    const int32_t tag = signal.StateInfo().TagHash;
    if (tag == Tag(EscortCharacterAnimationStateTags::HighFive)) {
        // The event is raised on leaving the tagged state, not when the trigger is set, so
        // listeners wait for the animation to be left.
        onHighFiveAnimationFinished_.Invoke();
    } else if (tag == Tag(EscortCharacterAnimationStateTags::Fail)) {
        onFailAnimationFinished_.Invoke();
    } else if (tag == Tag(EscortCharacterAnimationStateTags::Idle) && eyesTracker != nullptr) {
        eyesTracker->StopTracking();
    }
}

}  // namespace kq::qb::bubbleshooter::view
