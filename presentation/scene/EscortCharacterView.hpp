#pragma once
// The character waiting at the rack end of an escort level. From the escort set-up on it plays an
// extra idle (trigger "Idle") after a random pause between extraIdleIntervalMin and
// extraIdleIntervalMax seconds of game time, again and again, until a fail or high-five (or
// StopScheduledExtraIdles). Its eyes follow the escort object while an Idle-tagged state plays;
// leaving a HighFive- or Fail-tagged state raises OnHighFiveAnimationFinished or
// OnFailAnimationFinished. A continue bought after a loss clears "Fail"; the extra idles stay off.
#include <cstdint>

#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "level/services/IEscortCharacterView.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/input/Event.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/scene/EscortAnimationParameters.hpp"
#include "presentation/scene/EyesTracker.hpp"

namespace kq::lib {
class IRandom;
}
namespace kq::qb::bubbleshooter {
class PresentationRandom;
}

namespace kq::qb::bubbleshooter::view {

class EscortCharacterView final : public engine::Component, public IEscortCharacterView {
public:
    // In a level the pauses come from the presentation's own generator, never from the board
    // rules' shared one: a draw there would change the board's next colours.
    using InjectMembers = di::Deps<di::SignalBus&, PresentationRandom*>;
    void Construct(di::SignalBus& signalBus, PresentationRandom* presentationRandom = nullptr);
    // The child taken as the high-five anchor when none is set.
    static constexpr const char* HighFiveAnchorName = "EscortObjectHighFiveAnchor";

    anim::AnimatorComponent* animator = nullptr;
    render::Renderer* meshRenderer = nullptr;
    float extraIdleIntervalMin = 1.0f;
    float extraIdleIntervalMax = 1.0f;
    engine::Transform* escortObjectHighFiveAnchor = nullptr;
    EyesTracker* eyesTracker = nullptr;
    // The pauses' source: the level's presentation generator, or one a test gives; the shared
    // generator only outside a level.
    lib::IRandom* random = nullptr;

    engine::Transform& EscortObjectHighFiveAnchor() override { return escortObjectHighFiveAnchor ? *escortObjectHighFiveAnchor : GetTransform(); }
    // Whether the character is inside the camera's view (visible without a camera).
    bool IsVisible(const render::Camera* camera) const override;
    void PlayFailAnimation() override;
    void PlayHighFiveAnimation() override;
    void StopScheduledExtraIdles() { extraIdleScheduledTween_.Kill(); }
    void PlayExtraIdle();
    bool IsStatePlaying(EscortCharacterAnimationStateTags tag) const;
    bool ExtraIdleScheduled() const { return extraIdleScheduledTween_.IsActive(); }
    engine::Transform* EscortObject() const;

    ::input::Event<>& OnHighFiveAnimationFinished() override { return onHighFiveAnimationFinished_; }
    ::input::Event<>& OnFailAnimationFinished() override { return onFailAnimationFinished_; }

protected:
    void Awake() override;
    void OnDestroy() override { extraIdleScheduledTween_.Kill(); }

private:
    void OnEscortModeInitializedSignal(const lib::bubbleshooter::signals::EscortModeInitializedSignal& signal);
    void OnAnimatorStateEnter(const lib::animation::AnimatorStateEnterSignal& signal);
    void OnAnimatorStateExit(const lib::animation::AnimatorStateExitSignal& signal);
    void ScheduleNextExtraIdle();
    bool IsMine(anim::AnimatorHandle handle) const;
    int32_t Parameter(EscortCharacterAnimationParameters p) const { return parameterHashes_[static_cast<int>(p)]; }
    int32_t Tag(EscortCharacterAnimationStateTags t) const { return tagHashes_[static_cast<int>(t)]; }

    di::SignalBus* signalBus_ = nullptr;
    engine::ObjectRef<engine::GameObject> escortObject_;
    tween::Tween extraIdleScheduledTween_;
    int32_t parameterHashes_[3] = {};
    int32_t tagHashes_[3] = {};
    ::input::Event<> onHighFiveAnimationFinished_;
    ::input::Event<> onFailAnimationFinished_;
};

}  // namespace kq::qb::bubbleshooter::view
