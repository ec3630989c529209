#pragma once
// Completions from other threads reach the main thread here: any thread posts, the frame loop
// runs the posts once per frame in posting order. A post made while the queue runs waits a frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/LifetimeToken.hpp"

namespace engine {

class MainThreadQueue {
public:
    // The thread that constructs the queue is its main thread.
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Thread-safe. The action runs on the main thread in a later RunPending.
    void Post(std::function<void()> action);
    // Thread-safe. The action is dropped unrun when its owner has ended by the time it would run.
    void Post(LifetimeToken owner, std::function<void()> action);

    // Main thread only: runs every post made before this call, in order.
    void RunPending();
    size_t PendingCount() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // The queue of the running frame loop, or null when none runs.
    static MainThreadQueue* Main();
    static void SetMain(MainThreadQueue* queue);

private:
    struct Entry {
        LifetimeToken owner;
        std::function<void()> action;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> pending_;
    std::vector<Entry> running_;
    std::thread::id mainThread_;
};

}  // namespace engine
