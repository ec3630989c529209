/*
 * Turns changes of activity and the per-frame calls into hook calls, using flags to keep each hook
 * in its order. SetEnabled and the Run functions share these flags: live_ pairs every OnEnable
 * with one OnDisable, while awoken_, started_ and destroyed_ make their hooks run once. Each flag
 * changes before its hook, so a hook that calls back in does not run itself again.
 */
#include "platform/engine/Component.hpp"

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/RoutineScheduler.hpp"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the wish is stored; RunAwakeAndEnable reads enabled_ when it is
    // next called.
    if (destroyed_ || owner_ == nullptr || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        RunAwakeAndEnable();
    } else {
        RunDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Error("A routine cannot start on the inactive object \"" + owner_->Name() + "\"");
        return {};
    }
    if (!routines_) {
        FrameLoop* loop = FrameLoop::Current();
        if (loop == nullptr) {
            Log::Error("A routine needs a running frame loop");
            return {};
        }
        // The host is made for the first routine and stays bound to the loop that was current
        // then.
        routines_ = std::make_unique<RoutineHost>(loop->Routines());
    }
    return routines_->StartRoutine(std::move(routine));
}

void Component::StopAllRoutines() {
    if (routines_) routines_->StopAllRoutines();
}

void Component::RunAwakeAndEnable() {
    const LifetimeToken alive = Token();
    if (!awoken_) {
        awoken_ = true;
        Awake();
        // Awake may destroy this component, so the local token is tested before any member is
        // read. If Awake only disables it, enabled_ is false below and OnEnable is skipped.
        if (alive.Expired() || destroyed_ || !owner_->ActiveInHierarchy()) return;
    }
    if (enabled_ && !live_) {
        live_ = true;
        OnEnable();
    }
}

void Component::RunDisable() {
    if (!live_) return;
    live_ = false;
    OnDisable();
}

void Component::RunDestroy() {
    if (destroyed_) return;
    RunDisable();
    // Comes after OnDisable, so a routine started in that hook is ended too.
    StopAllRoutines();
    destroyed_ = true;
    if (awoken_) OnDestroy();
}

void Component::Update() { updates_ = false; }

void Component::LateUpdate() { lateUpdates_ = false; }

void Component::RunUpdate() {
    if (!live_ || destroyed_) return;
    if (!started_) {
        started_ = true;
        Start();
        // Start may disable or destroy the component; Update then waits, and Start is not repeated
        // after enabling again.
        if (!live_ || destroyed_) return;
    }
    Update();
}

void Component::RunLateUpdate() {
    // A component whose first Update has not run yet (made during this frame) waits for it.
    if (!live_ || destroyed_ || !started_) return;
    LateUpdate();
}

}  // namespace engine
