/*
 * StartDoobering collects the payload's live objects, sets the count of flights and launches one
 * tween sequence for each. Every sequence ends in OnArrived, which lowers the count, and the
 * arrival that brings it to zero calls Finish. Finish is also the direct way out when nothing can
 * fly, so the completion callback has a single place from which it is called.
 */
#include "ui/doobering/TransformDooberingEmitter.hpp"

#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/Tweens.hpp"
#include "ui/doobering/DooberPayloads.hpp"

namespace qb::ui::doobering {

void TransformDooberingEmitter::StartDoobering(std::shared_ptr<IDooberPayload> payload,
                                               std::function<void()> onDooberComplete) {
    // Only the objects still alive fly (a kept payload may outlive some of them).
    std::vector<engine::Transform*> objects;
    // A null payload or one of another kind leaves the list empty and takes the early exit below.
    if (const auto* transforms = dynamic_cast<const TransformDooberPayload*>(payload.get())) {
        for (const auto& ref : transforms->Transforms) {
            if (engine::Transform* object = ref.Get()) objects.push_back(object);
        }
    }
    IsDoobering = true;
    onDooberComplete_ = std::move(onDooberComplete);
    // The full count is set before the first Fly, so an early arrival cannot bring it to zero
    // while objects are still to be launched.
    dooberObjectCount = static_cast<int>(objects.size());
    if (objects.empty() || canvas == nullptr || dooberTarget == nullptr) {
        // Nothing to show: the flight ends at once, with its one report.
        dooberObjectCount = 0;
        Finish();
        return;
    }
    for (engine::Transform* object : objects) Fly(*object);
}

void TransformDooberingEmitter::Fly(engine::Transform& object) {
    // The same screen point, seen from the canvas the object flies in.
    const ::ui::Canvas* source = object.GetGameObject().GetComponentInParent<::ui::Canvas>(true);
    const engine::Vector3 world = object.Position();
    // Without a parent canvas the world x and y are taken as the screen point.
    const engine::Vector2 screen = source != nullptr ? source->WorldToScreen(world) : engine::Vector2{world.x, world.y};
    object.SetParent(&canvas->GetGameObject().GetTransform(), false);
    // The position is written after the reparenting, which may itself move the object.
    object.SetPosition(canvas->ScreenToWorld(screen));

    const engine::ObjectRef<engine::Transform> ref(object);
    // The target's position is read once at launch; a target that moves later is not followed.
    const engine::Vector3 end = dooberTarget->Locator().Position();
    auto move = tween::To<engine::Vector3>(
        [ref] { return ref ? ref->Position() : engine::Vector3{}; },
        [ref](engine::Vector3 p) {
            if (ref) ref->SetPosition(p);
        },
        end, duration);
    move.SetEase(ease);
    auto scale = tween::To<engine::Vector3>(
        [ref] { return ref ? ref->LocalScale() : engine::Vector3{}; },
        [ref](engine::Vector3 s) {
            if (ref) ref->SetLocalScale(s);
        },
        engine::Vector3{0.0f, 0.0f, 0.0f}, duration);
    scale.SetEase(ease);
    // An object destroyed on the way still counts as arrived, so the flight ends.
    scale.OnComplete([this, ref] { OnArrived(ref.Get()); });
    auto sequence = tween::NewSequence();
    sequence.Append(move);
    // Inserted at 0, the shrinking runs beside the move and lasts equally long, so its completion
    // marks the arrival.
    sequence.Insert(0.0f, scale);
    // The delay goes in front of both tweens: with a preDelay of 0.2 and a duration of 0.5, the
    // object arrives after 0.7.
    if (preDelay > 0.0f) sequence.PrependInterval(preDelay);
    sequence.SetLink(Token());
}

void TransformDooberingEmitter::OnArrived(engine::Transform* object) {
    if (object != nullptr) {
        if (dooberTarget != nullptr) dooberTarget->Trigger();
        if (auto* scenes = engine::SceneManager::Current()) scenes->Destroy(object->GetGameObject());
    }
    if (--dooberObjectCount == 0) Finish();
}

void TransformDooberingEmitter::Finish() {
    IsDoobering = false;
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // a new flight does not have its new state wiped afterwards.
    auto done = std::move(onDooberComplete_);
    onDooberComplete_ = nullptr;
    if (done) done();
}

}  // namespace qb::ui::doobering
