/*
 * Drives pooled tweens that are addressed by slot index plus revision. The factories take a core
 * from the free list and queue it in active_; Step walks that queue once a frame, and Advance adds
 * the time, captures the start value on first use and hands a position to Goto. Goto turns the
 * position into a loop and a fraction, which ApplyValue eases and writes through the setter, or
 * passes it on to the sequence code. Killing has two stages: KillTween makes the handle stale at
 * once, while Release returns the slot only when depth_ is back at zero. User callbacks run with
 * depth_ raised, because they may create or kill tweens while a core is still in use.
 */
#include "platform/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace tween {
namespace {

TweenManager* currentManager = nullptr;
constexpr double Epsilon = engine::Time::Epsilon;

// Overloads under one name let the visitor in ApplyValue treat the four value types alike. The
// float version does not clamp, so an ease that overshoots to 1.1 takes a tween from 0 to 10 as
// far as 11.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) { return engine::Vector2::Lerp(a, b, t); }
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return engine::Vector3::Lerp(a, b, t); }
engine::Color Lerp(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); }

// A repeatable value in [-1, 1] for shake point k and axis.
float ShakeNoise(uint32_t seed, int k, int axis) {
    // The same seed, point and axis must give the same result, because ApplyShake recomputes its
    // points on each step instead of storing them. The arithmetic is unsigned, so overflow wraps.
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(k) * 0x85EBCA6Bu ^ static_cast<uint32_t>(axis) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    // Maps the low 16 bits onto the range: 0 gives -1, and 65535 gives 65535 / 32767.5 - 1 = 1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

TweenManager::TweenManager(engine::FrameLoop& loop, int tweenCapacity, int sequenceCapacity) : loop_(&loop) {
    SetCapacity(tweenCapacity, sequenceCapacity);
    // The loop keeps a callback that captures this, so the destructor has to clear it before the
    // manager goes away.
    loop_->SetTweenStep([this] { Step(); });
    previous_ = currentManager;
    currentManager = this;
}

TweenManager::~TweenManager() {
    loop_->SetTweenStep({});
    if (currentManager == this) currentManager = previous_;
}

TweenManager& TweenManager::Current() {
    if (currentManager == nullptr) throw std::logic_error("no tween manager runs");
    return *currentManager;
}

bool TweenManager::HasCurrent() { return currentManager != nullptr; }

void TweenManager::SetCapacity(int tweens, int sequences) {
    // A sequence uses a core as well as a SequenceData slot, so the core pool covers both counts:
    // 200 tweens and 50 sequences need 250 cores. Negative counts are taken as zero.
    const size_t wanted = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    freeCores_.reserve(wanted);
    pendingFree_.reserve(wanted);
    active_.reserve(wanted);
    while (cores_.size() < wanted) {
        cores_.emplace_back();
        // Inserted at the front while Create takes from the back, so lower slot numbers are handed
        // out first.
        freeCores_.insert(freeCores_.begin(), static_cast<uint32_t>(cores_.size() - 1));
    }
    while (sequences_.size() < static_cast<size_t>(std::max(0, sequences))) {
        sequences_.emplace_back();
        sequences_.back().items.reserve(16);
        freeSequences_.insert(freeSequences_.begin(), static_cast<int>(sequences_.size() - 1));
    }
}

// Returns null for a stale handle. A killed core stays live until Release, so both flags are
// checked along with the revision.
TweenManager::Core* TweenManager::Find(uint32_t index, uint32_t revision) {
    if (index >= cores_.size()) return nullptr;
    Core& core = cores_[index];
    return core.live && !core.killed && core.revision == revision ? &core : nullptr;
}

const TweenManager::Core* TweenManager::Find(uint32_t index, uint32_t revision) const {
    // The cast is sound because the other overload only reads.
    return const_cast<TweenManager*>(this)->Find(index, revision);
}

Tween TweenManager::Create(Kind kind, double duration) {
    if (freeCores_.empty()) {
        engine::Log::Warning("The tween pool is full at " + std::to_string(cores_.size()) + " tweens; growing it");
        cores_.emplace_back();
        freeCores_.push_back(static_cast<uint32_t>(cores_.size() - 1));
    }
    const uint32_t index = freeCores_.back();
    freeCores_.pop_back();
    Core& core = cores_[index];
    // The path vectors are moved out around the reset so that their allocated capacity survives
    // reuse of the slot.
    auto points = std::move(core.points);
    auto lengths = std::move(core.lengths);
    const uint32_t revision = core.revision;
    core = Core{};
    core.points = std::move(points);
    core.lengths = std::move(lengths);
    core.points.clear();
    core.lengths.clear();
    // The revision must outlive the reset: if it fell back to 1, old handles to this slot would
    // match again.
    core.revision = revision;
    core.live = true;
    core.kind = kind;
    // A negative duration becomes 0, which Goto treats as already at the end.
    core.duration = std::max(0.0, duration);
    core.createdFrame = loop_->FramesRun();
    active_.push_back({index, revision});
    return Tween(this, index, revision);
}

Tween TweenManager::Shake(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                          float duration, engine::Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    Tween handle = Create(Kind::Shake, duration);
    Core& core = cores_[handle.index_];
    Access<engine::Vector3> access;
    access.get = std::move(getter);
    access.set = std::move(setter);
    core.access = std::move(access);
    core.strength = strength;
    // Floors and defaults matter here: vibrato is at least 1, and the ease is set to linear
    // because a fresh core starts with OutQuad.
    core.vibrato = std::max(1, vibrato);
    core.randomness = randomness;
    core.fadeOut = fadeOut;
    core.ease = Ease::Linear;
    return handle;
}

Tween TweenManager::Path(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                         const std::vector<engine::Vector3>& waypoints, float duration) {
    Tween handle = Create(Kind::Path, duration);
    Core& core = cores_[handle.index_];
    Access<engine::Vector3> access;
    access.get = std::move(getter);
    access.set = std::move(setter);
    core.access = std::move(access);
    // Reserves entry 0 for the start point. CaptureStart fills it when the tween starts, so a
    // delayed path begins where the target is by then.
    core.points.push_back({});
    core.points.insert(core.points.end(), waypoints.begin(), waypoints.end());
    core.ease = Ease::Linear;
    return handle;
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // The wait is stored as the duration, not as core.delay, and the callback as onComplete.
    // Completing the tween early therefore runs the callback straight away.
    Tween handle = Create(Kind::DelayedCall, delay);
    Core& core = cores_[handle.index_];
    core.onComplete = std::move(callback);
    core.ignoreTimeScale = ignoreTimeScale;
    core.ease = Ease::Linear;
    return handle;
}

Sequence TweenManager::NewSequence() {
    if (freeSequences_.empty()) {
        engine::Log::Warning("The sequence pool is full at " + std::to_string(sequences_.size()) +
                             " sequences; growing it");
        sequences_.emplace_back();
        freeSequences_.push_back(static_cast<int>(sequences_.size() - 1));
    }
    // The duration starts at zero and grows as items are added to the timeline.
    const Tween handle = Create(Kind::Sequence, 0.0);
    Core& core = cores_[handle.index_];
    core.sequence = freeSequences_.back();
    freeSequences_.pop_back();
    core.ease = Ease::Linear;
    SequenceData& data = sequences_[core.sequence];
    data.items.clear();
    data.lastAppendAt = 0.0;
    // Before the start of the timeline, so that a callback placed at 0 still counts as passed on
    // the first step.
    data.previous = -1.0;
    data.inUse = true;
    return Sequence(this, handle.index_, handle.revision_);
}

int TweenManager::ActiveCount() const {
    int count = 0;
    // Counts cores rather than active_ entries, since Step drops sequence members from that list.
    for (const Core& core : cores_) count += core.live && !core.killed ? 1 : 0;
    return count;
}

template <class Pred>
int TweenManager::KillTopLevel(bool complete, Pred&& selected) {
    // Holding depth_ up keeps killed slots from being reused during the walk. The count is fixed
    // beforehand, so tweens created by the callbacks are spared. Members are skipped because they
    // end with their sequence, which counts as one kill.
    ++depth_;
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i].index;
        Core& core = cores_[index];
        if (!core.live || core.killed || core.revision != active_[i].revision || core.parent >= 0) continue;
        if (!selected(core)) continue;
        ++killed;
        if (complete) {
            CompleteTween(index);
        } else {
            KillTween(index, true);
        }
    }
    --depth_;
    if (depth_ == 0) FlushPending();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillTopLevel(complete, [](const Core&) { return true; });
}

int TweenManager::Kill(int64_t id, bool complete) {
    return KillTopLevel(complete, [id](const Core& core) { return core.hasId && core.id == id; });
}

void TweenManager::Step() {
    ++depth_;
    const double gameDelta = engine::Time::GameDeltaSeconds();
    const double realDelta = engine::Time::RealDeltaSeconds();
    const int64_t frame = loop_->FramesRun();
    const size_t count = active_.size();  // tweens made during the step start next frame
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i].index;
        const Core& core = cores_[index];
        if (!core.live || core.killed || core.revision != active_[i].revision || core.paused || core.parent >= 0) {
            continue;
        }
        // Made during this frame, after the clocks advanced: none of this frame's time is its own.
        if (core.createdFrame == frame) continue;
        Advance(index, (core.ignoreTimeScale ? realDelta : gameDelta) * core.timeScale);
    }
    --depth_;
    // Drops stale entries and also tweens that have joined a sequence, which drives them from then
    // on. The revision check catches a slot that now belongs to another tween.
    std::erase_if(active_, [this](const ActiveEntry& entry) {
        const Core& core = cores_[entry.index];
        return !core.live || core.killed || core.revision != entry.revision || core.parent >= 0;
    });
    if (depth_ == 0) FlushPending();
}

void TweenManager::FlushPending() {
    for (uint32_t index : pendingFree_) Release(index);
    pendingFree_.clear();
}

// Covers all loops but not the delay: 0.5 seconds with 3 loops gives 1.5. Infinite loops give -1,
// which Advance reads as having no end.
double TweenManager::FullDuration(const Core& core) const {
    if (core.loops < 0) return -1.0;
    return core.duration * core.loops;
}

bool TweenManager::Expired(uint32_t index) {
    if (!cores_[index].link.Expired()) return false;
    KillTween(index, false);
    return true;
}

void TweenManager::Advance(uint32_t index, double dt) {
    // Checked before anything else, so the getter and setter are not called for an owner that has
    // ended.
    if (Expired(index)) return;
    Core& core = cores_[index];
    core.elapsed += dt;
    // elapsed includes the delay; the tolerance absorbs rounding from summing frame times.
    if (core.elapsed + Epsilon < core.delay) return;
    const double position = core.elapsed - core.delay;
    if (!core.started) {
        core.started = true;
        CaptureStart(core);
    }
    const double full = FullDuration(core);
    const bool ended = full >= 0.0 && position + Epsilon >= full;
    // The last step uses the full duration instead of the overshoot. With a duration of 1 and 2
    // loops, position 2.03 becomes 2, which Goto places at the end of loop 1.
    Goto(index, ended ? full : position);
    // The setter, or a callback inside a sequence, may have killed this tween; onUpdate may do so
    // as well, hence the second check below.
    if (core.killed) return;
    RunCallback(index, &Core::onUpdate);
    if (!ended || core.killed) return;
    // Runs before the kill, so the tween's handle is still valid inside the callback. If the
    // callback kills the tween, the KillTween that follows returns early.
    RunCallback(index, &Core::onComplete);
    KillTween(index, true);
}

void TweenManager::CompleteTween(uint32_t index) {
    Core& core = cores_[index];
    if (!core.live || core.killed) return;
    // A tween completed during its delay has no start value yet, and the final value is computed
    // from it.
    if (!core.started) {
        core.started = true;
        CaptureStart(core);
    }
    // The position is ignored when atEnd is set. onUpdate is not run on this route.
    Goto(index, 0.0, true);
    if (core.killed) return;
    RunCallback(index, &Core::onComplete);
    KillTween(index, true);
}

void TweenManager::KillTween(uint32_t index, bool runOnKill) {
    Core& core = cores_[index];
    if (!core.live || core.killed) return;
    // Marked before any callback runs, so a kill from inside onKill finds the tween already dead
    // and returns.
    core.killed = true;
    ++core.revision;
    ++depth_;
    if (core.sequence >= 0) {
        for (const SequenceItem& item : sequences_[core.sequence].items) {
            // Revision 0 marks a callback or interval, and a mismatch means the member has already
            // ended. Members are killed before the sequence's own onKill runs.
            if (item.revision != 0 && cores_[item.tween].revision == item.revision) KillTween(item.tween, runOnKill);
        }
    }
    if (runOnKill) RunCallback(index, &Core::onKill);
    --depth_;
    // Queued after onKill has returned, because a flush clears the callbacks held in the core.
    pendingFree_.push_back(index);
    if (depth_ == 0) FlushPending();
}

void TweenManager::Release(uint32_t index) {
    Core& core = cores_[index];
    // Keeps a slot from entering the free list twice.
    if (!core.live) return;
    core.live = false;
    // Clearing the functions here destroys what they captured now, not when the slot is next used.
    core.onUpdate = nullptr;
    core.onComplete = nullptr;
    core.onKill = nullptr;
    core.onWaypoint = nullptr;
    core.customEase = nullptr;
    core.access = std::monostate{};
    core.link = {};
    if (core.sequence >= 0) {
        // The items are kept until this point because KillTween reads them. Clearing leaves the
        // vector's capacity for the next sequence.
        sequences_[core.sequence].items.clear();
        sequences_[core.sequence].inUse = false;
        freeSequences_.push_back(core.sequence);
        core.sequence = -1;
    }
    freeCores_.push_back(index);
}

void TweenManager::RunCallback(uint32_t index, std::function<void()> Core::*member) {
    Core& core = cores_[index];
    if (!(core.*member) || core.link.Expired()) return;
    ++depth_;  // whatever the callback kills stays allocated until it returns
    // A std::exception is logged and stops here, so depth_ comes back down and the remaining
    // tweens still advance.
    try {
        (core.*member)();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A tween callback failed: ") + e.what());
    }
    --depth_;
}

// Callers set started first, so this runs once per tween; later loops reuse the same start value.
void TweenManager::CaptureStart(Core& core) {
    switch (core.kind) {
        case Kind::Value:
            std::visit(
                [](auto& access) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(access)>, std::monostate>) {
                        if (access.get) access.start = access.get();
                    }
                },
                core.access);
            break;
        case Kind::Shake:
            core.origin = std::get<Access<engine::Vector3>>(core.access).get();
            break;
        case Kind::Path: {
            core.points[0] = std::get<Access<engine::Vector3>>(core.access).get();
            // lengths[i] is the distance travelled on reaching point i: points at 0, 3 and 7 on a
            // line give 0, 3, 7.
            core.lengths.assign(1, 0.0f);
            for (size_t i = 1; i < core.points.size(); ++i) {
                core.lengths.push_back(core.lengths.back() + engine::Vector3::Distance(core.points[i - 1], core.points[i]));
            }
            break;
        }
        case Kind::DelayedCall:
        case Kind::Sequence: break;
    }
}

void TweenManager::Goto(uint32_t index, double position, bool atEnd) {
    Core& core = cores_[index];
    if (core.kind == Kind::DelayedCall) return;
    const double d = core.duration;
    int loop = 0;
    // Stays at the end for a zero duration, which also avoids dividing by zero below.
    double local = d;
    if (atEnd) {
        // The end of the last loop, or of the current one when the loops never end.
        loop = core.loops >= 0 ? core.loops - 1 : std::max(core.lastLoop, 0);
    } else if (d > 0.0) {
        // With a duration of 0.5 and 3 loops, position 1.2 gives loop 2 and local 0.2. The
        // tolerance can push a position just short of a boundary into the next loop, which makes
        // local slightly negative, hence the clamp. Position 1.5 gives loop 3, which is brought
        // back to the end of loop 2.
        loop = static_cast<int>(std::floor(position / d + Epsilon));
        local = position - loop * d;
        if (local < 0.0) local = 0.0;
        if (core.loops >= 0 && loop >= core.loops) {
            loop = core.loops - 1;
            local = d;
        }
    }
    if (core.kind == Kind::Sequence) {
        GotoSequence(index, loop, local);
        return;
    }
    if (loop != core.lastLoop) {
        core.lastLoop = loop;
        // Lets the new loop report its waypoints again.
        core.lastWaypoint = -1;
    }
    float fraction = d > 0.0 ? static_cast<float>(local / d) : 1.0f;
    // Odd loops run backwards: 0.4 of the way through loop 1 becomes 0.6. Two yoyo loops therefore
    // end on the start value.
    if (core.loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1.0f - fraction;
    ApplyValue(index, fraction);
}

void TweenManager::ApplyValue(uint32_t index, float fraction) {
    Core& core = cores_[index];
    const float eased = core.customEase ? core.customEase(fraction) : Evaluate(core.ease, fraction);
    switch (core.kind) {
        case Kind::Value:
            std::visit(
                [eased](auto& access) {
                    // An empty accessor has no fields to use, so that case must be compiled out.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(access)>, std::monostate>) {
                        if (access.set) access.set(Lerp(access.start, access.end, eased));
                    }
                },
                core.access);
            break;
        case Kind::Shake: ApplyShake(core, eased); break;
        case Kind::Path: ApplyPath(index, eased); break;
        case Kind::DelayedCall:
        case Kind::Sequence: break;
    }
}

// Shake: moves between repeatable random points around the origin, vibrato points per second,
// fading out when asked, and ends exactly on the origin.
void TweenManager::ApplyShake(Core& core, float t) {
    auto& access = std::get<Access<engine::Vector3>>(core.access);
    // At least 2, so there is one moving point between the two resting ends. Vibrato 10 over 0.5
    // seconds gives 5.
    const int points = std::max(2, static_cast<int>(std::lround(core.vibrato * core.duration)));
    const float randomness = std::clamp(core.randomness / 180.0f, 0.0f, 1.0f);
    auto point = [&](int k) {
        // Both ends rest on the origin. This also covers k + 1 running past the last point when t
        // is 1.
        if (k <= 0 || k >= points) return engine::Vector3::Zero();
        const float alternate = k % 2 == 0 ? 1.0f : -1.0f;
        const float fade = core.fadeOut ? 1.0f - static_cast<float>(k) / points : 1.0f;
        // Randomness 0 swings evenly from side to side and 1 is pure noise; 90 degrees mixes them
        // half and half. The revision serves as the seed because it stays fixed while the tween
        // lives.
        auto axis = [&](int a) { return alternate * (1.0f - randomness) + ShakeNoise(core.revision, k, a) * randomness; };
        return engine::Vector3{axis(0) * core.strength.x, axis(1) * core.strength.y, axis(2) * core.strength.z} * fade;
    };
    // With 5 points, t = 0.5 gives s = 2.5, halfway between points 2 and 3.
    const float s = std::clamp(t, 0.0f, 1.0f) * points;
    const int k = static_cast<int>(std::floor(s));
    access.set(core.origin + engine::Vector3::Lerp(point(k), point(k + 1), s - k));
}

void TweenManager::ApplyPath(uint32_t index, float t) {
    Core& core = cores_[index];
    auto& access = std::get<Access<engine::Vector3>>(core.access);
    const float total = core.lengths.back();
    const float distance = std::clamp(t, 0.0f, 1.0f) * total;
    // Segment i joins points i - 1 and i. With lengths 0, 3, 7 and distance 5, the search stops at
    // segment 2 and along is (5 - 3) / 4 = 0.5.
    size_t segment = 1;
    while (segment + 1 < core.points.size() && core.lengths[segment] < distance) ++segment;
    // Stands when there are no waypoints: the only point is then the start.
    engine::Vector3 position = core.points.back();
    if (core.points.size() > 1) {
        const float span = core.lengths[segment] - core.lengths[segment - 1];
        // Two equal neighbouring points make a span of zero, which must not be divided by.
        const float along = span > 0.0f ? (distance - core.lengths[segment - 1]) / span : 1.0f;
        position = engine::Vector3::Lerp(core.points[segment - 1], core.points[segment], std::clamp(along, 0.0f, 1.0f));
    }
    access.set(position);
    int reached = -1;
    // Scales with the path length, so float rounding does not hold back the final waypoint.
    const float margin = 1e-5f * std::max(total, 1.0f);
    for (size_t i = 1; i < core.points.size(); ++i) {
        if (core.lengths[i] <= distance + margin) reached = static_cast<int>(i) - 1;
    }
    if (reached < core.lastWaypoint) core.lastWaypoint = reached;  // a yoyo pass going back
    // A long frame may pass several waypoints; they are reported one by one in order, until a
    // callback kills the tween.
    while (core.lastWaypoint < reached && !core.killed) {
        ++core.lastWaypoint;
        if (core.onWaypoint && !core.link.Expired()) {
            ++depth_;
            core.onWaypoint(core.lastWaypoint);
            --depth_;
        }
    }
}

}  // namespace tween
