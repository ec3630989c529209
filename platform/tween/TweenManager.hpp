#pragma once
// Owns and advances every tween, sequence and delayed call. The frame loop steps it once per
// frame (after the routines), with game or real time per tween. Tweens live in pools sized up
// front, so a warm frame allocates nothing; a pool that runs out grows and says so in the log.
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Tween.hpp"

namespace tween {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, engine::Vector2> ||
                     std::same_as<T, engine::Vector3> || std::same_as<T, engine::Color>;

class TweenManager {
public:
    static constexpr int DefaultTweens = 200;
    static constexpr int DefaultSequences = 50;

    // Registers itself as the loop's tween step and becomes the current manager.
    explicit TweenManager(engine::FrameLoop& loop, int tweenCapacity = DefaultTweens,
                          int sequenceCapacity = DefaultSequences);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager constructed last and still alive; a programming error when there is none.
    static TweenManager& Current();
    static bool HasCurrent();

    // Pre-sizes the pools (grows them, never shrinks).
    void SetCapacity(int tweens, int sequences);

    template <TweenValue T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
    Tween Shake(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter, float duration,
                engine::Vector3 strength, int vibrato, float randomness, bool fadeOut);
    Tween Path(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
               const std::vector<engine::Vector3>& waypoints, float duration);
    Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale);
    Sequence NewSequence();

    // Kills every tween; with complete, each one completes first. Returns how many were killed.
    int KillAll(bool complete);
    // Kills the top-level tweens tagged with the id (see Tween::SetId); returns how many.
    int Kill(int64_t id, bool complete);
    // Tweens and sequences alive (sequence members included).
    int ActiveCount() const;

    // The per-frame step; called by the frame loop.
    void Step();

private:
    friend class Tween;
    friend class Sequence;

    template <typename T>
    struct Access {
        std::function<T()> get;
        std::function<void(T)> set;
        T start{};
        T end{};
    };
    using Accessor = std::variant<std::monostate, Access<float>, Access<engine::Vector2>, Access<engine::Vector3>,
                                  Access<engine::Color>>;
    enum class Kind : uint8_t { Value, Shake, Path, DelayedCall, Sequence };

    struct SequenceItem {
        double at = 0.0;
        uint32_t tween = 0;  // member tween slot; 0 revision means a callback or an interval
        uint32_t revision = 0;
        double duration = 0.0;
        std::function<void()> callback;
    };
    struct SequenceData {
        std::vector<SequenceItem> items;
        double lastAppendAt = 0.0;
        double previous = -1.0;  // position of the last step within the current loop
        bool inUse = false;
    };

    struct Core {
        uint32_t revision = 1;
        bool live = false;
        bool killed = false;
        bool started = false;
        bool paused = false;
        bool completedOnce = false;  // a sequence member that reached its end
        Kind kind = Kind::Value;
        Ease ease = Ease::OutQuad;
        std::function<float(float)> customEase;  // replaces ease when set
        bool hasId = false;
        int64_t id = 0;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int lastLoop = 0;
        bool ignoreTimeScale = false;
        double timeScale = 1.0;  // the tween's own speed factor
        int parent = -1;  // sequence slot that drives this tween
        double delay = 0.0;
        double duration = 0.0;
        double elapsed = 0.0;
        int64_t createdFrame = 0;  // its clock starts with the frame after this one
        engine::LifetimeToken link;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        std::function<void()> onKill;
        std::function<void(int)> onWaypoint;
        Accessor access;
        // shake
        engine::Vector3 origin;
        engine::Vector3 strength;
        int vibrato = 10;
        float randomness = 90.0f;
        bool fadeOut = true;
        // path: the start point, then the waypoints; cumulative lengths
        std::vector<engine::Vector3> points;
        std::vector<float> lengths;
        int lastWaypoint = -1;
        int sequence = -1;  // index into sequences_
    };

    Core* Find(uint32_t index, uint32_t revision);
    const Core* Find(uint32_t index, uint32_t revision) const;
    Tween Create(Kind kind, double duration);
    void Activate(uint32_t index);
    double FullDuration(const Core& core) const;
    void Advance(uint32_t index, double dt);
    void Goto(uint32_t index, double position, bool atEnd = false);
    void GotoSequence(uint32_t index, int loop, double local);
    void PlaySequenceSpan(uint32_t index, double from, double to);
    void ApplyValue(uint32_t index, float fraction);
    void ApplyShake(Core& core, float t);
    void ApplyPath(uint32_t index, float t);
    void CaptureStart(Core& core);
    void CompleteTween(uint32_t index);
    void FlushPending();
    void KillTween(uint32_t index, bool runOnKill);
    template <class Pred>
    int KillTopLevel(bool complete, Pred&& selected);
    void Release(uint32_t index);
    void RunCallback(uint32_t index, std::function<void()> Core::*member);
    bool Expired(uint32_t index);
    void AddToSequence(uint32_t sequenceSlot, double at, Tween member);

    engine::FrameLoop* loop_;
    std::deque<Core> cores_;  // stable addresses while callbacks create tweens
    std::vector<uint32_t> freeCores_;
    std::vector<uint32_t> pendingFree_;
    std::vector<SequenceData> sequences_;
    std::vector<int> freeSequences_;
    struct ActiveEntry {
        uint32_t index;
        uint32_t revision;
    };
    std::vector<ActiveEntry> active_;  // top-level tweens in creation order
    int depth_ = 0;                 // > 0 while stepping or inside a callback
    TweenManager* previous_ = nullptr;
};

template <TweenValue T>
Tween TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    Tween handle = Create(Kind::Value, duration);
    Access<T> access;
    access.get = std::move(getter);
    access.set = std::move(setter);
    access.end = endValue;
    cores_[handle.index_].access = std::move(access);
    return handle;
}

}  // namespace tween
