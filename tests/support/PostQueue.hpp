#pragma once
// Test stand-in for the main-thread queue: other threads post work, the test thread runs it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace testsupport {

class PostQueue {
public:
    std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            work_.push_back(std::move(work));
            ready_.notify_all();
        };
    }

    // Runs posted work on this thread until `done` holds; false when the time runs out first.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!ready_.wait_until(lock, deadline, [this] { return !work_.empty(); })) return done();
            auto work = std::move(work_.front());
            work_.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }

    // Runs what is queued now.
    size_t RunPending() {
        size_t count = 0;
        while (true) {
            std::unique_lock lock(mutex_);
            if (work_.empty()) return count;
            auto work = std::move(work_.front());
            work_.pop_front();
            lock.unlock();
            work();
            ++count;
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
};

}  // namespace testsupport
