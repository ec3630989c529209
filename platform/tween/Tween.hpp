#pragma once
// Handles of tweens and sequences. A handle is a pool index with a revision: once its tween
// has been killed or has completed, the handle is stale and every call on it does nothing.
#include <cstdint>
#include <functional>

#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Ease.hpp"

namespace tween {

class TweenManager;

enum class LoopType { Restart, Yoyo };
QB_ENUM_NAMES(LoopType, Restart, Yoyo)

class Tween {
public:
    // The none handle: refers to no tween.
    Tween() = default;

    bool IsNone() const { return manager_ == nullptr; }
    // Alive: not killed and not completed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    // Settings; made right after creation, before the first frame steps the tween.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // A custom ease mapping the linear progress 0..1 to the eased progress (an animation curve's
    // Evaluate, for example); replaces the standard ease. An empty function keeps the standard one.
    Tween& SetEase(std::function<float(float)> ease);
    // Tags the tween with an id; tween::Kill(id) ends every tween tagged with it.
    Tween& SetId(int64_t id);
    // loops -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time instead of game time: the tween runs while the time scale is 0.
    Tween& SetUpdate(bool ignoreTimeScale);
    // The tween's own speed factor on top of its clock (2 plays twice as fast); a factor that is
    // not a positive finite number is ignored. May be changed while the tween plays.
    Tween& SetTimeScale(float factor);
    float TimeScale() const;
    // The tween is killed silently, running nothing, once this owner has ended.
    Tween& SetLink(engine::LifetimeToken owner);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);
    // Path tweens: called with each waypoint's index (0-based) as the path reaches it.
    Tween& OnWaypointChange(std::function<void(int)> callback);

    void Pause();
    void Play();
    // Jumps to the end, runs the completion and kills the tween.
    void Complete();
    // Kills the tween, completing it first when asked; OnKill runs either way.
    void Kill(bool complete = false);

    // One loop's duration, or all loops' (-1 for infinite loops).
    float Duration(bool includeLoops = true) const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t revision)
        : manager_(manager), index_(index), revision_(revision) {}

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t revision_ = 0;
};

// A timeline of tweens, intervals and callbacks, played as one tween. A tween put in a sequence
// is driven by the sequence only.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    // Starts the tween at the start of the item appended last.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace tween
