/*
 * Carries work from any thread to the main thread. Posts gather in one vector under a lock;
 * RunPending swaps it with an empty one and runs the entries unlocked, in order.
 */
#include "platform/engine/MainThreadQueue.hpp"

#include <atomic>
#include <exception>
#include <string>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {
std::atomic<MainThreadQueue*> mainQueue{nullptr};
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {
    pending_.reserve(64);
    running_.reserve(64);
}

MainThreadQueue::~MainThreadQueue() {
    MainThreadQueue* self = this;
    // Clears the global pointer only if it still names this queue, so a successor already set
    // stays.
    mainQueue.compare_exchange_strong(self, nullptr);
}

void MainThreadQueue::Post(std::function<void()> action) { Post(LifetimeToken{}, std::move(action)); }

void MainThreadQueue::Post(LifetimeToken owner, std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(Entry{std::move(owner), std::move(action)});
}

void MainThreadQueue::RunPending() {
    {
        std::lock_guard lock(mutex_);
        // Running outside the lock lets actions post again; those posts land in the other vector.
        running_.swap(pending_);
    }
    for (auto& entry : running_) {
        // Tested just before each run, so an earlier action can still cancel this one by ending
        // its owner.
        if (entry.owner.Expired()) continue;
        try {
            entry.action();
        } catch (const std::exception& e) {
            Log::Error(std::string("A main-thread post failed: ") + e.what());
        } catch (...) {
            Log::Error("A main-thread post failed with an unknown exception");
        }
    }
    running_.clear();
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

MainThreadQueue* MainThreadQueue::Main() { return mainQueue.load(); }
void MainThreadQueue::SetMain(MainThreadQueue* queue) { mainQueue.store(queue); }

}  // namespace engine
