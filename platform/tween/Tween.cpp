// The handle side of tweens: every call checks the handle's revision first.
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenManager.hpp"

namespace tween {

// Declares the core and ends in an open if: the statement written after the macro runs when the
// handle is empty or stale. Past that statement the core is not null.
#define QB_TWEEN_CORE(name)                                                  \
    auto* name = manager_ ? manager_->Find(index_, revision_) : nullptr;    \
    if (name == nullptr)

bool Tween::IsActive() const { return manager_ != nullptr && manager_->Find(index_, revision_) != nullptr; }

// Looks only at the pause flag, so a tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
    const auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr;
    return core != nullptr && !core->paused;
}

Tween& Tween::SetDelay(float seconds) {
    QB_TWEEN_CORE(core) return *this;
    // A negative delay becomes 0.
    core->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    QB_TWEEN_CORE(core) return *this;
    core->ease = ease;
    // Drops a custom curve set earlier, so the last SetEase call decides.
    core->customEase = nullptr;
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    QB_TWEEN_CORE(core) return *this;
    core->customEase = std::move(ease);
    return *this;
}

Tween& Tween::SetId(int64_t id) {
    QB_TWEEN_CORE(core) return *this;
    // A separate flag marks the id as set, which leaves every number, 0 included, usable as an id.
    core->hasId = true;
    core->id = id;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    QB_TWEEN_CORE(core) return *this;
    // Any negative count is stored as -1, meaning endless, and 0 becomes 1: -5 gives -1, 0 gives
    // 1, 3 stays 3.
    core->loops = loops < 0 ? -1 : std::max(1, loops);
    core->loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    QB_TWEEN_CORE(core) return *this;
    core->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTimeScale(float factor) {
    QB_TWEEN_CORE(core) return *this;
    // Zero, negative and non-finite factors are ignored and the earlier factor stays; halting a
    // tween is left to Pause.
    if (std::isfinite(factor) && factor > 0.0f) core->timeScale = factor;
    return *this;
}

// A dead handle reports 1, the neutral factor.
float Tween::TimeScale() const {
    const auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr;
    return core == nullptr ? 1.0f : static_cast<float>(core->timeScale);
}

Tween& Tween::SetLink(engine::LifetimeToken owner) {
    QB_TWEEN_CORE(core) return *this;
    core->link = std::move(owner);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    QB_TWEEN_CORE(core) return *this;
    core->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    QB_TWEEN_CORE(core) return *this;
    core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    QB_TWEEN_CORE(core) return *this;
    core->onKill = std::move(callback);
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    QB_TWEEN_CORE(core) return *this;
    core->onWaypoint = std::move(callback);
    return *this;
}

void Tween::Pause() {
    QB_TWEEN_CORE(core) return;
    core->paused = true;
}

void Tween::Play() {
    QB_TWEEN_CORE(core) return;
    core->paused = false;
}

void Tween::Complete() {
    QB_TWEEN_CORE(core) return;
    // The raised depth marks the manager as busy while the tween completes. Only the outermost
    // level flushes the pending work, so a Complete nested in another leaves it to the outer call.
    ++manager_->depth_;
    manager_->CompleteTween(index_);
    --manager_->depth_;
    if (manager_->depth_ == 0) manager_->FlushPending();
}

// With complete set, the tween ends through Complete and its depth handling; otherwise it is
// killed directly.
void Tween::Kill(bool complete) {
    QB_TWEEN_CORE(core) return;
    if (complete) {
        Complete();
    } else {
        manager_->KillTween(index_, true);
    }
}

// A dead handle gives 0 and endless loops give -1, so check for a negative result before adding
// durations up. A 0.5 second tween with 3 loops gives 1.5, or 0.5 without includeLoops. Delay and
// time scale are not counted.
float Tween::Duration(bool includeLoops) const {
    const auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr;
    if (core == nullptr) return 0.0f;
    if (!includeLoops) return static_cast<float>(core->duration);
    return core->loops < 0 ? -1.0f : static_cast<float>(core->duration * core->loops);
}

#undef QB_TWEEN_CORE

}  // namespace tween
