/*
 * Drives one scene object's animation in two steps a frame. Update moves the state machine on, and
 * later SampleAll has each animator still enabled write its clips into transforms, active flags
 * and channels, then call the methods of the clip events passed. Sampling looks up a clip's curve
 * targets on first use and keeps them in bound_. eulers_ holds angles per object for all clips,
 * and cursors_ remembers per entered state how far its events have fired. Event methods may
 * destroy the component or swap its controller, so the sampling code checks for both after calling
 * them.
 */
#include "platform/animation/AnimatorComponent.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace anim {
namespace {

constexpr float RadiansToDegrees = 57.29577951308232f;

// Kept in enabling order, which is also the sampling order, so where two animators write the same
// property the one enabled later wins.
std::vector<engine::ObjectRef<AnimatorComponent>>& EnabledAnimators() {
    static std::vector<engine::ObjectRef<AnimatorComponent>> enabled;
    return enabled;
}

// Gives b itself at full weight, since a + (b - a) can lose it to rounding: with a = 1e8 and b = 1
// the float sum is 0.
float Lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }

float Axis(const engine::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void SetAxis(engine::Vector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// The child at a "/"-separated path below the object ("" is the object), or null.
engine::GameObject* FindPath(engine::GameObject& root, std::string_view path) {
    engine::Transform* at = &root.GetTransform();
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        // For "arm/hand" the first pass takes "arm" and leaves "hand"; without a slash the whole
        // rest is the name. Empty names stay at the same transform, so "arm//hand" finds the same
        // child.
        const auto name = path.substr(0, slash);
        at = name.empty() ? at : at->Find(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == nullptr ? nullptr : &at->GetGameObject();
}

}  // namespace

engine::Vector3 EulerAngles(engine::Quaternion q) {
    // The rotation is Ry * Rx * Rz: read x from m12, y from m02 / m22 and z from m10 / m11.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine slightly past 1, where asin would give NaN. The result lies in
    // -90 to 90 degrees, so a rotation built with x = 120 reads back as another triple, (60, 180,
    // 180).
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.8 degrees of the poles both arguments of each atan2 below shrink towards 0
    // and the angles would be mostly noise.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: z and y turn about one axis; put it all in y.
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    }
    return {x * RadiansToDegrees, y * RadiansToDegrees, z * RadiansToDegrees};
}

// From 350 to 10 the difference -340 becomes 20, so t = 0.5 gives 360 and t = 1 gives 370. The
// result is not wrapped, and at full weight it equals b only up to whole turns.
float LerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return t >= 1.0f ? a + delta : a + delta * t;
}

AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller)
    : animator_(std::make_unique<Animator>(std::move(controller))) {}

AnimatorComponent::~AnimatorComponent() {
    auto& enabled = EnabledAnimators();
    std::erase_if(enabled, [this](const auto& ref) { return ref.Get() == this || !ref; });
}

// bound_ points into the old controller's clips, and a new Animator counts its serials from 1
// again, so stale entries of either cache could match by accident. eulers_ may stay because its
// slots belong to objects, not clips. References got from GetAnimator end here.
void AnimatorComponent::SetController(std::shared_ptr<const AnimatorController> controller) {
    animator_ = std::make_unique<Animator>(std::move(controller));
    bound_.clear();
    cursors_.clear();
    if (container_ != nullptr) animator_->CreateBehaviours(container_);
}

void AnimatorComponent::Construct(di::Container& container) {
    container_ = &container;
    // A table set earlier through SetEventMethods is kept.
    if (methods_ == nullptr) methods_ = container.TryResolve<engine::ComponentMethods>();
    animator_->CreateBehaviours(container_);
}

void AnimatorComponent::EnsureBehaviours() {
    // Covers an animator that was never given a container. It runs before the first
    // Animator::Update, which enters the default states, so that the behaviours hear those
    // entries. Behaviours are made once per animator, so Construct has to come before the first
    // Update for the container to be used.
    if (!animator_->BehavioursCreated()) animator_->CreateBehaviours(container_);
}

void AnimatorComponent::OnEnable() {
    EnabledAnimators().push_back(Ref<AnimatorComponent>());
    // The first animator enabled installs the step for all of them; a step already set is left in
    // place.
    if (auto* loop = engine::FrameLoop::Current(); loop != nullptr && !loop->HasAnimationStep()) {
        loop->SetAnimationStep(&AnimatorComponent::SampleAll);
    }
}

void AnimatorComponent::OnDisable() {
    auto& enabled = EnabledAnimators();
    std::erase_if(enabled, [this](const auto& ref) { return ref.Get() == this || !ref; });
}

void AnimatorComponent::Update() {
    EnsureBehaviours();
    animator_->Update(updateMode_ == UpdateMode::UnscaledTime ? engine::Time::UnscaledDeltaTime()
                                                              : engine::Time::DeltaTime());
}

void AnimatorComponent::SampleAll() {
    // A copy kept between frames: an event may enable or disable animators while they are sampled.
    static std::vector<engine::ObjectRef<AnimatorComponent>> sampling;
    sampling = EnabledAnimators();
    for (const auto& ref : sampling) {
        // An event of an animator earlier in the list may have destroyed or disabled this one. One
        // enabled during the pass is not in the copy and waits for the next pass.
        if (AnimatorComponent* a = ref.Get(); a != nullptr && a->IsActiveAndEnabled()) a->Sample();
    }
}

// Curves whose target is missing are left out of the cached entry, so the warning comes once per
// clip, and a child added later is not picked up until SetController clears the cache. The
// reference returned can be invalidated when another clip is bound.
AnimatorComponent::BoundClip& AnimatorComponent::Bind(const AnimationClip& clip) {
    for (auto& b : bound_) {
        if (b.clip == &clip) return b;
    }
    BoundClip bound;
    bound.clip = &clip;
    for (const auto& curve : clip.Curves()) {
        BoundCurve c;
        c.curve = &curve;
        engine::GameObject* target = FindPath(GetGameObject(), curve.path);
        if (target == nullptr) {
            engine::Log::Warning("Animator: clip \"" + clip.Name() + "\" animates the missing child \"" + curve.path +
                                 "\" of " + GetGameObject().Name());
            continue;
        }
        c.object = engine::ObjectRef<engine::GameObject>(target);
        if (curve.kind == ClipPropertyKind::LocalEulerAngles) {
            // Curves for the x, y and z of one object, from whatever clip, share a slot, so each
            // axis is changed on top of the others. An index is stored because eulers_ may move
            // its elements as it grows.
            for (size_t i = 0; i < eulers_.size(); ++i) {
                if (eulers_[i].object.Get() == target) c.eulerSlot = static_cast<int>(i);
            }
            if (c.eulerSlot < 0) {
                const auto rotation = target->GetTransform().LocalRotation();
                eulers_.push_back(EulerSlot{c.object, EulerAngles(rotation), rotation});
                c.eulerSlot = static_cast<int>(eulers_.size() - 1);
            }
        } else if (curve.kind == ClipPropertyKind::Channel) {
            if (!ClipChannels::Find(curve.property, *target, c.channel)) {
                engine::Log::Warning("Animator: clip \"" + clip.Name() + "\" animates \"" + curve.property +
                                     "\", which \"" + curve.path + "\" does not have");
                continue;
            }
            c.component = engine::ObjectRef<engine::Component>(c.channel.Component);
        }
        bound.curves.push_back(std::move(c));
    }
    bound_.push_back(std::move(bound));
    return bound_.back();
}

// A weight below 1 mixes with what the object holds now, so the current clip must be applied
// before the next one: a position of 2 just written, with a next value of 6 at weight 0.25,
// becomes 3.
void AnimatorComponent::Apply(const AnimationClip& clip, float played, float weight) {
    const float time = clip.ClipTime(played);
    for (auto& c : Bind(clip).curves) {
        engine::GameObject* object = c.object.Get();
        if (object == nullptr) continue;
        const float value = c.curve->Evaluate(time);
        auto& transform = object->GetTransform();
        switch (c.curve->kind) {
            case ClipPropertyKind::LocalPosition: {
                auto p = transform.LocalPosition();
                SetAxis(p, c.curve->axis, Lerp(Axis(p, c.curve->axis), value, weight));
                transform.SetLocalPosition(p);
                break;
            }
            case ClipPropertyKind::LocalScale: {
                auto s = transform.LocalScale();
                SetAxis(s, c.curve->axis, Lerp(Axis(s, c.curve->axis), value, weight));
                transform.SetLocalScale(s);
                break;
            }
            case ClipPropertyKind::LocalEulerAngles: {
                // The angles are kept because reading them back from the rotation can give another
                // triple. After an x curve writes 120, reading back gives (60, 180, 180), and a y
                // curve then writing 0 would produce a different rotation.
                auto& slot = eulers_[static_cast<size_t>(c.eulerSlot)];
                const auto rotation = transform.LocalRotation();
                // Something else turned the object since: start from its rotation now.
                if (!(rotation == slot.written)) slot.euler = EulerAngles(rotation);
                SetAxis(slot.euler, c.curve->axis, LerpAngle(Axis(slot.euler, c.curve->axis), value, weight));
                slot.written = engine::Quaternion::Euler(slot.euler);
                transform.SetLocalRotation(slot.written);
                break;
            }
            case ClipPropertyKind::Active:
                // A flag cannot be mixed, so a clip leaves it alone below half weight. The
                // ActiveSelf test avoids calls that change nothing.
                if (weight >= 0.5f && object->ActiveSelf() != (value > 0.5f)) object->SetActive(value > 0.5f);
                break;
            case ClipPropertyKind::Channel:
                if (engine::Component* component = c.component.Get()) {
                    c.channel.Set(*component, Lerp(c.channel.Get(*component), value, weight));
                }
                break;
        }
    }
}

// Finds how far the events of one entry into a state have fired. Cursors whose serial no layer
// plays any more are reused, which keeps the list short. The pointer is good only until the next
// call, which may grow the vector or reuse the cursor.
AnimatorComponent::EventCursor* AnimatorComponent::Cursor(uint32_t serial) {
    for (auto& cursor : cursors_) {
        if (cursor.serial == serial) return &cursor;
    }
    // A state entered since the last sampling: its events from time 0 on are due.
    for (auto& cursor : cursors_) {
        bool inUse = false;
        for (int layer = 0; layer < animator_->LayerCount() && !inUse; ++layer) {
            const auto p = animator_->Playback(layer);
            inUse = cursor.serial == p.Serial || cursor.serial == p.NextSerial;
        }
        if (!inUse) {
            // FireEvents excludes the start time, so starting at 0 would miss an event placed at
            // 0; -1 lets it through.
            cursor = EventCursor{serial, -1.0f};
            return &cursor;
        }
    }
    cursors_.push_back(EventCursor{serial, -1.0f});
    return &cursors_.back();
}

void AnimatorComponent::FireEvents(const AnimationClip& clip, uint32_t serial, float played, EventCursor& cursor) {
    const float from = cursor.time;  // exclusive; below 0 for a state not sampled before
    // The cursor is moved before any event runs, because an event that calls SetController clears
    // cursors_ and leaves this reference dangling.
    cursor.serial = serial;
    cursor.time = played;
    if (clip.Events().empty() || played <= from) return;
    const float length = clip.Length();
    const auto token = Token();
    for (const auto& event : clip.Events()) {
        // The first pass of the event after `from`, when looping; the clip's only pass otherwise.
        float at = event.time;
        // With length 2, an event at 0.5 and from = 1.9, floor(1.7) = 1 gives 2.5, which fires if
        // played has reached 2.6. With from = 0.5 it also gives 2.5, so the pass already fired is
        // not repeated. An event fires at most once per call, however many passes went by.
        if (clip.Loop() && from >= 0.0f) at += std::floor((from - event.time) / length + 1.0f) * length;
        if (at <= from || at > played) continue;
        // Without a table the events still count as passed, so one supplied later does not replay
        // them.
        if (methods_ == nullptr) {
            if (!warnedNoMethods_) {
                warnedNoMethods_ = true;
                engine::Log::Warning("Animator: clip \"" + clip.Name() + "\" calls " + event.method + " on " +
                                     GetGameObject().Name() + ", but there is no component methods table");
            }
            continue;
        }
        methods_->InvokeOnObject(GetGameObject(), event.method, event.args);
        // The event may have destroyed this component, after which no member may be touched.
        if (!token.Alive()) return;
    }
}

void AnimatorComponent::Sample() {
    // Held while events run: an event may give the animator another controller.
    const auto controller = animator_->SharedController();
    const auto token = Token();
    for (int layer = 0; layer < animator_->LayerCount(); ++layer) {
        const auto playback = animator_->Playback(layer);
        if (playback.Clip != nullptr) Apply(*playback.Clip, playback.Time, 1.0f);
        if (playback.NextClip != nullptr) Apply(*playback.NextClip, playback.NextTime, playback.NextWeight);
        // Events run after both clips of the layer are written, so their methods see its blended
        // pose, but not yet that of later layers.
        if (playback.Clip != nullptr) FireEvents(*playback.Clip, playback.Serial, playback.Time, *Cursor(playback.Serial));
        // The token is tested first because animator_ is itself a member. With another controller
        // the layers and playback read here no longer apply, so the rest waits for the next
        // sampling.
        if (!token.Alive() || animator_->SharedController() != controller) return;
        if (playback.NextClip != nullptr) {
            FireEvents(*playback.NextClip, playback.NextSerial, playback.NextTime, *Cursor(playback.NextSerial));
            if (!token.Alive() || animator_->SharedController() != controller) return;
        }
    }
}

}  // namespace anim
