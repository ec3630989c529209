#pragma once
// Runs the routines of every host: the frame loop calls ResumeWaiting in its routine step and
// ResumeEndOfFrame last. Routines resume in the order they were started. Slots are pooled and
// addressed by index and revision, so a stale handle is detected instead of followed.
#include <cstdint>
#include <vector>

#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Routine.hpp"

namespace engine {

class RoutineScheduler {
public:
    explicit RoutineScheduler(size_t capacity = 1024);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // A new host id; routines of a host end together (see RoutineHost).
    uint32_t CreateHost();
    // Ends every routine of the host unresumed.
    void EndHost(uint32_t host);

    // Runs the routine's first step now and returns its handle (stale if it ended already).
    RoutineHandle Start(uint32_t host, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    // Frame steps, called by the frame loop: BeginFrame after the clocks advanced.
    void BeginFrame();
    void ResumeWaiting();
    void ResumeEndOfFrame();

    size_t RunningCount() const { return liveCount_; }
    LifetimeToken Token() const { return lifetime_.Token(); }

private:
    friend struct Routine::promise_type;
    using Handle = std::coroutine_handle<Routine::promise_type>;

    struct Slot {
        Handle handle;
        uint32_t revision = 1;
        uint32_t host = 0;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        detail::RoutineWait wait = detail::RoutineWait::None;
        int64_t waitFrame = 0;      // frame in which the wait began
        bool waitInEndOfFrame = false;
        double waitStart = 0.0;
        double waitSeconds = 0.0;
        const std::function<bool()>* predicate = nullptr;
        const detail::TaskStateBase* task = nullptr;
        uint32_t other = 0;  // awaited routine slot and revision
        uint32_t otherRevision = 0;
        bool ownsOther = false;  // the awaited routine was started by this one's co_await
        uint32_t parent = 0;     // routine awaiting this one, resumed as soon as this one ends
        uint32_t parentRevision = 0;
    };
    struct OrderEntry {
        uint32_t index;
        uint32_t revision;
    };

    uint32_t Allocate(uint32_t host, Handle handle);
    void Resume(uint32_t index);
    void Finish(uint32_t index, bool completed);
    void StopSlot(uint32_t index);
    bool Ready(const Slot& slot) const;
    void Compact();

    // Called from the awaiters of a suspending routine.
    void SetWait(uint32_t index, detail::RoutineWait kind, double seconds, const std::function<bool()>* predicate);
    void SetWaitForTask(uint32_t index, const detail::TaskStateBase* state);
    // Starts a routine awaited by another; false when it already ended (the awaiter goes on).
    bool StartChild(uint32_t parent, Handle child);
    void WaitFor(uint32_t index, RoutineHandle other);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<OrderEntry> order_;
    uint32_t nextHost_ = 1;
    size_t liveCount_ = 0;
    int64_t frame_ = 0;
    bool inEndOfFrame_ = false;
    Lifetime lifetime_;
};

// The owner of routines: they end, unresumed, when the host ends. The future scene components
// are hosts; plain services use the persistent host of the coroutine service.
class RoutineHost {
public:
    explicit RoutineHost(RoutineScheduler& scheduler);
    virtual ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    // Ends every routine of this host; the host stays usable.
    void StopAllRoutines();
    RoutineScheduler& Scheduler() const { return *scheduler_; }

private:
    RoutineScheduler* scheduler_;
    LifetimeToken schedulerAlive_;
    uint32_t id_;
};

}  // namespace engine
