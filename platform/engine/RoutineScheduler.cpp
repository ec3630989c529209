/*
 * Steps coroutines frame by frame from a pool of slots. Starting a routine fills a slot and runs
 * it to its first co_await; the awaiter records in the slot what it waits for, and the two resume
 * passes read that record to decide who goes on. BeginFrame has to come before the passes, because
 * waits are compared with the frame number it advances. Running a routine can grow the pool, so
 * slots are looked up again by index afterwards.
 */
#include "platform/engine/RoutineScheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace engine {

// ---- awaiters -------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    // Rethrows to reach the exception's type. Once it is logged, the coroutine goes on to its
    // final suspend point, so a routine that threw counts as completed and a parent awaiting it is
    // resumed.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) const {
    promise->scheduler->SetWait(promise->slot, kind, seconds, predicate);
}

// Returning false lets the parent carry on without suspending, which happens when the child ends
// in its first step. The exchange hands the child's frame to the scheduler.
bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    return promise->scheduler->StartChild(promise->slot, std::exchange(child, {}));
}

void Routine::promise_type::HandleAwaiter::await_suspend(std::coroutine_handle<>) const {
    promise->scheduler->WaitFor(promise->slot, other);
}

void Routine::promise_type::WaitForTask(const detail::TaskStateBase* state) {
    scheduler->SetWaitForTask(slot, state);
}

bool RoutineHandle::IsRunning() const { return scheduler_ != nullptr && scheduler_->IsRunning(*this); }

void RoutineHandle::Stop() const {
    if (scheduler_ != nullptr) scheduler_->Stop(*this);
}

// ---- scheduler ------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(size_t capacity) {
    slots_.reserve(capacity);
    free_.reserve(capacity);
    order_.reserve(capacity);
}

RoutineScheduler::~RoutineScheduler() {
    // Ended first, so that a RoutineHost destroyed along with a coroutine frame below sees a dead
    // token and leaves the slots alone.
    lifetime_.End();
    for (auto& slot : slots_) {
        if (!slot.live) continue;
        slot.live = false;
        slot.handle.destroy();
    }
}

uint32_t RoutineScheduler::CreateHost() { return nextHost_++; }

void RoutineScheduler::EndHost(uint32_t host) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live && slots_[i].host == host) StopSlot(i);
    }
}

uint32_t RoutineScheduler::Allocate(uint32_t host, Handle handle) {
    uint32_t index;
    if (free_.empty()) {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    Slot& slot = slots_[index];
    // The revision outlives the reset: a handle made for revision 1 of this slot no longer matches
    // once Finish has raised it to 2, even when the slot is reused.
    const uint32_t revision = slot.revision;
    slot = Slot{};
    slot.revision = revision;
    slot.host = host;
    slot.handle = handle;
    slot.live = true;
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    order_.push_back({index, revision});
    ++liveCount_;
    return index;
}

RoutineHandle RoutineScheduler::Start(uint32_t host, Routine routine) {
    Handle handle = routine.Release();
    if (!handle) return {};
    const uint32_t index = Allocate(host, handle);
    // Made before Resume, because the first step may end the routine and raise the slot's
    // revision; the caller then gets a stale handle.
    const RoutineHandle started(this, index, slots_[index].revision);
    Resume(index);
    return started;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.scheduler_ != this || handle.index_ >= slots_.size()) return false;
    const Slot& slot = slots_[handle.index_];
    return slot.live && slot.revision == handle.revision_ && !slot.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) StopSlot(handle.index_);
}

void RoutineScheduler::StopSlot(uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.live) return;
    if (slot.running) {
        // Its code is on the stack: it ends as soon as it suspends.
        slot.stopRequested = true;
        return;
    }
    Finish(index, false);
}

void RoutineScheduler::Resume(uint32_t index) {
    Handle handle = slots_[index].handle;
    slots_[index].running = true;
    slots_[index].wait = detail::RoutineWait::None;
    handle.resume();
    Slot& slot = slots_[index];  // the pool may have grown meanwhile
    slot.running = false;
    // Tested before the stop request: a routine that reaches its end after being asked to stop
    // still counts as completed.
    if (handle.done()) {
        Finish(index, true);
    } else if (slot.stopRequested) {
        Finish(index, false);
    }
}

// What is needed later is copied out and the slot released before the frame is destroyed, since
// destructors of the routine's locals may start a routine that takes this slot.
void RoutineScheduler::Finish(uint32_t index, bool completed) {
    Slot& slot = slots_[index];
    const Handle handle = slot.handle;
    const uint32_t revision = slot.revision;
    const uint32_t parent = slot.parent;
    const uint32_t parentRevision = slot.parentRevision;
    // Stopping a parent also stops the child that its co_await started, but not a routine it
    // merely awaits by handle.
    const bool stopChild = !completed && slot.ownsOther && slot.wait == detail::RoutineWait::Routine;
    const uint32_t child = slot.other;
    const uint32_t childRevision = slot.otherRevision;

    slot.live = false;
    slot.stopRequested = false;
    slot.wait = detail::RoutineWait::None;
    slot.handle = {};
    ++slot.revision;
    free_.push_back(index);
    --liveCount_;
    handle.destroy();

    if (stopChild && slots_[child].live && slots_[child].revision == childRevision) StopSlot(child);
    // Revisions start at 1, so 0 means no parent. The parent goes on within this call, in the same
    // frame; if the child was stopped instead, ResumeWaiting later finds it gone and resumes the
    // parent. A parent still marked running is skipped, as StartChild lets it go on by returning
    // false.
    if (completed && parentRevision != 0) {
        const Slot& waiting = slots_[parent];
        if (waiting.live && waiting.revision == parentRevision && !waiting.running &&
            waiting.wait == detail::RoutineWait::Routine && waiting.other == index &&
            waiting.otherRevision == revision) {
            Resume(parent);
        }
    }
}

void RoutineScheduler::SetWait(uint32_t index, detail::RoutineWait kind, double seconds,
                               const std::function<bool()>* predicate) {
    Slot& slot = slots_[index];
    slot.wait = kind;
    // Ready refuses a wait begun in frame 7 until frame 8, even a WaitSeconds of 0.
    slot.waitFrame = frame_;
    slot.waitInEndOfFrame = inEndOfFrame_;
    slot.waitSeconds = seconds;
    slot.waitStart = kind == detail::RoutineWait::Realtime ? Time::RealtimeSinceStartup() : Time::GameTime();
    slot.predicate = predicate;
}

void RoutineScheduler::SetWaitForTask(uint32_t index, const detail::TaskStateBase* state) {
    SetWait(index, detail::RoutineWait::Task, 0.0, nullptr);
    slots_[index].task = state;
}

void RoutineScheduler::WaitFor(uint32_t index, RoutineHandle other) {
    SetWait(index, detail::RoutineWait::Routine, 0.0, nullptr);
    Slot& slot = slots_[index];
    slot.other = other.index_;
    slot.otherRevision = other.revision_;
    slot.ownsOther = false;
}

bool RoutineScheduler::StartChild(uint32_t parent, Handle handle) {
    if (!handle) return false;
    const uint32_t index = Allocate(slots_[parent].host, handle);
    const uint32_t revision = slots_[index].revision;
    slots_[index].parent = parent;
    slots_[index].parentRevision = slots_[parent].revision;
    Resume(index);
    const RoutineHandle started(this, index, revision);
    if (!IsRunning(started)) return false;
    WaitFor(parent, started);
    // Set after WaitFor, which clears it. If the child's first step asked the parent to stop, this
    // record lets Finish end the child as well.
    slots_[parent].ownsOther = true;
    return true;
}

bool RoutineScheduler::Ready(const Slot& slot) const {
    if (slot.waitFrame >= frame_) return false;  // every wait lasts into a later frame
    switch (slot.wait) {
        case detail::RoutineWait::NextFrame: return true;
        case detail::RoutineWait::GameTime:
            // A wait of 0.5 begun at 10.0 is over once game time reaches 10.5 less Epsilon, so a
            // sum that rounds just short does not cost another frame.
            return Time::GameTime() - slot.waitStart + Time::Epsilon >= slot.waitSeconds;
        case detail::RoutineWait::Realtime:
            return Time::RealtimeSinceStartup() - slot.waitStart + Time::Epsilon >= slot.waitSeconds;
        case detail::RoutineWait::Until: return (*slot.predicate)();
        case detail::RoutineWait::Routine:
            return !IsRunning(RoutineHandle(const_cast<RoutineScheduler*>(this), slot.other, slot.otherRevision));
        case detail::RoutineWait::Task: return slot.task->done;
        case detail::RoutineWait::None:
        case detail::RoutineWait::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::BeginFrame() {
    ++frame_;
    inEndOfFrame_ = false;
}

void RoutineScheduler::ResumeWaiting() {
    // The count is fixed first: a routine started during the pass is appended to order_ and is not
    // looked at until a later one. Entries are copied because that append may move the storage.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderEntry entry = order_[i];
        const Slot& slot = slots_[entry.index];
        if (!slot.live || slot.revision != entry.revision || slot.running) continue;
        if (Ready(slot)) Resume(entry.index);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderEntry entry = order_[i];
        const Slot& slot = slots_[entry.index];
        if (!slot.live || slot.revision != entry.revision || slot.running) continue;
        if (slot.wait != detail::RoutineWait::EndOfFrame) continue;
        // A routine that awaits EndOfFrame from inside this step resumes in the next frame, so a
        // loop around it runs once per frame. One that began waiting earlier in the frame resumes
        // now.
        if (slot.waitFrame < frame_ || !slot.waitInEndOfFrame) Resume(entry.index);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(order_, [this](const OrderEntry& e) {
        return !slots_[e.index].live || slots_[e.index].revision != e.revision;
    });
}

// ---- host -----------------------------------------------------------------------------------

RoutineHost::RoutineHost(RoutineScheduler& scheduler)
    : scheduler_(&scheduler), schedulerAlive_(scheduler.Token()), id_(scheduler.CreateHost()) {}

RoutineHost::~RoutineHost() { StopAllRoutines(); }

RoutineHandle RoutineHost::StartRoutine(Routine routine) { return scheduler_->Start(id_, std::move(routine)); }

void RoutineHost::StopRoutine(RoutineHandle handle) { scheduler_->Stop(handle); }

void RoutineHost::StopAllRoutines() {
    // The scheduler may be gone before the host; its destructor has ended the routines by then.
    if (schedulerAlive_.Alive()) scheduler_->EndHost(id_);
}

}  // namespace engine
