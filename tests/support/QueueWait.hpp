#pragma once
// Tests that wait for completions from other threads run the main-thread queue themselves.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/MainThreadQueue.hpp"

namespace testsupport {

// Runs the queue until `done` holds; false when the time runs out first.
inline bool RunQueueUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        queue.RunPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
