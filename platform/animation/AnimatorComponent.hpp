#pragma once
// A scene object's animator. Its Update advances the controller's state machine on game time
// (a paused or slowed game slows the character too) or, with UpdateMode::UnscaledTime, on real
// time. The clips are sampled later in the frame, after the tweens (the frame loop's animation
// step), so that LateUpdate components see and may correct the animated pose: every layer writes
// its current clip, a cross-fade blends the next clip in linearly by its weight (Euler angles the
// short way round), and later layers write over earlier ones. Clip events passed since the
// previous sampling call their method on the animated object through the component methods
// table the container holds (engine::ComponentMethods).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/animation/ClipChannels.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace anim {

enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

class AnimatorComponent final : public engine::Component {
public:
    using InjectMembers = di::Deps<di::Container&>;

    explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller);
    ~AnimatorComponent() override;

    // Plays another controller from now on (templates name theirs after the component is made);
    // behaviours attached to the previous animator are dropped with it.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // The context's container: the controller's behaviours are made through it, and clip events
    // reach components through its engine::ComponentMethods (when it binds one).
    void Construct(di::Container& container);
    // The table clip events call through (overrides the container's).
    void SetEventMethods(const engine::ComponentMethods* methods) { methods_ = methods; }

    UpdateMode GetUpdateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    Animator& GetAnimator() { return *animator_; }
    const Animator& GetAnimator() const { return *animator_; }

    // Writes the clips of the current states into the object (the frame loop's animation step
    // calls it for every enabled animator; tests may call it directly).
    void Sample();
    // Samples every enabled animator, in the order they were enabled.
    static void SampleAll();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct BoundCurve {
        const ClipCurve* curve = nullptr;
        engine::ObjectRef<engine::GameObject> object;
        int eulerSlot = -1;
        ClipChannel channel;
        engine::ObjectRef<engine::Component> component;
    };
    struct BoundClip {
        const AnimationClip* clip = nullptr;
        std::vector<BoundCurve> curves;
    };
    struct EulerSlot {
        engine::ObjectRef<engine::GameObject> object;
        engine::Vector3 euler;
        engine::Quaternion written;
    };
    struct EventCursor {
        uint32_t serial = 0;
        float time = 0.0f;
    };

    BoundClip& Bind(const AnimationClip& clip);
    void Apply(const AnimationClip& clip, float played, float weight);
    void FireEvents(const AnimationClip& clip, uint32_t serial, float played, EventCursor& cursor);
    EventCursor* Cursor(uint32_t serial);
    void EnsureBehaviours();

    std::unique_ptr<Animator> animator_;
    di::Container* container_ = nullptr;
    const engine::ComponentMethods* methods_ = nullptr;
    UpdateMode updateMode_ = UpdateMode::Normal;
    std::vector<BoundClip> bound_;
    std::vector<EulerSlot> eulers_;
    std::vector<EventCursor> cursors_;  // two per layer: the current and the next state
    bool warnedNoMethods_ = false;
};

// The Euler angles (degrees, applied about z, then x, then y) of a rotation, each in (-180, 180].
engine::Vector3 EulerAngles(engine::Quaternion rotation);
// From a towards b by t, the short way round the circle (degrees).
float LerpAngle(float a, float b, float t);

}  // namespace anim
