#pragma once
// Frame-stepped routines as C++20 coroutines. A routine is written as a coroutine returning
// engine::Routine and started on a RoutineHost; its first step runs at once, and it may then
// await NextFrame, WaitSeconds (game time), WaitRealtime, EndOfFrame, WaitUntil(predicate),
// another routine (started on the same host) or a RoutineHandle, or a Task.
//
//   engine::Routine Blink(Light& light) {
//       light.On();
//       co_await engine::WaitSeconds{0.5};
//       light.Off();
//   }
//   host.StartRoutine(Blink(light));
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Task.hpp"

namespace engine {

class RoutineScheduler;

// Resumes in the routine step of the next frame.
struct NextFrame {};
// Resumes after the end-of-frame step of the current frame.
struct EndOfFrame {};
// Resumes in the first frame at which game time has advanced by at least Seconds; never
// while the time scale is 0.
struct WaitSeconds {
    double Seconds = 0.0;
};
// The same on real time, whatever the time scale.
struct WaitRealtime {
    double Seconds = 0.0;
};
// Resumes in the first later frame at which the predicate is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> Predicate;
};

// Refers to a started routine; stale once the routine has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    // Ends the routine unresumed; does nothing when it has already ended.
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* scheduler, uint32_t index, uint32_t revision)
        : scheduler_(scheduler), index_(index), revision_(revision) {}
    RoutineScheduler* scheduler_ = nullptr;
    uint32_t index_ = 0;
    uint32_t revision_ = 0;
};

namespace detail {
enum class RoutineWait : uint8_t { None, NextFrame, EndOfFrame, GameTime, Realtime, Until, Routine, Task };
}

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct WaitAwaiter {
            promise_type* promise;
            detail::RoutineWait kind;
            double seconds = 0.0;
            const std::function<bool()>* predicate = nullptr;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame) { return {this, detail::RoutineWait::NextFrame}; }
        WaitAwaiter await_transform(EndOfFrame) { return {this, detail::RoutineWait::EndOfFrame}; }
        WaitAwaiter await_transform(WaitSeconds w) { return {this, detail::RoutineWait::GameTime, w.Seconds}; }
        WaitAwaiter await_transform(WaitRealtime w) { return {this, detail::RoutineWait::Realtime, w.Seconds}; }
        // The predicate lives in the awaited temporary, which lasts while the routine waits.
        WaitAwaiter await_transform(const WaitUntil& w) {
            return {this, detail::RoutineWait::Until, 0.0, &w.Predicate};
        }

        // Owns the awaited routine's frame until it is started on await_suspend.
        struct ChildAwaiter {
            promise_type* promise;
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<>);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);

        struct HandleAwaiter {
            promise_type* promise;
            RoutineHandle other;
            bool await_ready() const noexcept { return !other.IsRunning(); }
            void await_suspend(std::coroutine_handle<>) const;
            void await_resume() const noexcept {}
        };
        HandleAwaiter await_transform(RoutineHandle other) { return {this, other}; }

        template <typename T>
        struct TaskAwaiter {
            promise_type* promise;
            Task<T> task;
            bool await_ready() const noexcept { return task.IsCompleted(); }
            void await_suspend(std::coroutine_handle<>) const { promise->WaitForTask(task.State().get()); }
            T await_resume() { return task.Result(); }
        };
        template <typename T>
        TaskAwaiter<T> await_transform(Task<T> task) {
            return {this, std::move(task)};
        }

        void WaitForTask(const detail::TaskStateBase* state);
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is discarded unrun.
    ~Routine() {
        if (handle_) handle_.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
    std::coroutine_handle<promise_type> handle_;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {this, child.Release()};
}

}  // namespace engine
