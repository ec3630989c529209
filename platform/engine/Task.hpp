#pragma once
// Task<T>: the result of an asynchronous operation as a C++20 coroutine. A task starts at once;
// awaiting it suspends the awaiter until the result is there, then resumes it on the main thread
// with the value or the exception the task ended with. A worker thread completes a task through
// TaskCompletionSource, which hands the completion to the main-thread queue.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/engine/MainThreadQueue.hpp"

namespace engine {
namespace detail {

struct TaskStateBase {
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    // Main thread: marks the task done and resumes whoever awaits it.
    void Finish() {
        done = true;
        if (auto next = std::exchange(continuation, {})) next.resume();
    }
};

template <typename T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

// Runs the completion on the main thread: now when already there, else through the queue.
template <typename Complete>
void CompleteOnMain(Complete complete) {
    MainThreadQueue* queue = MainThreadQueue::Main();
    if (queue == nullptr || queue->IsMainThread()) {
        complete();
    } else {
        queue->Post(std::move(complete));
    }
}

template <typename T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            auto finished = std::move(self.promise().state);
            self.destroy();  // nothing of the frame is touched after this
            finished->Finish();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

}  // namespace detail

template <typename T = void>
class Task {
public:
    struct promise_type : detail::TaskPromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
        template <typename U>
        void return_value(U&& value) {
            this->state->value.emplace(std::forward<U>(value));
        }
    };

    Task() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(std::coroutine_handle<> awaiter) { state_->continuation = awaiter; }
    T await_resume() {
        if (state_->error) std::rethrow_exception(state_->error);
        return std::move(*state_->value);
    }

    // The result of a completed task; rethrows its exception.
    T Result() { return await_resume(); }

    static Task FromResult(T value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->value.emplace(std::move(value));
        state->done = true;
        return Task(std::move(state));
    }

    std::shared_ptr<detail::TaskStateBase> State() const { return state_; }

private:
    template <typename>
    friend class TaskCompletionSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
class Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase<void> {
        Task get_return_object() { return Task(this->state); }
        void return_void() {}
    };

    Task() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(std::coroutine_handle<> awaiter) { state_->continuation = awaiter; }
    void await_resume() {
        if (state_->error) std::rethrow_exception(state_->error);
    }
    void Result() { await_resume(); }

    static Task CompletedTask() {
        auto state = std::make_shared<detail::TaskState<void>>();
        state->done = true;
        return Task(std::move(state));
    }

    std::shared_ptr<detail::TaskStateBase> State() const { return state_; }

private:
    template <typename>
    friend class TaskCompletionSource;
    explicit Task(std::shared_ptr<detail::TaskState<void>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<void>> state_;
};

// The producer side of a task. Completing from another thread is safe: the completion is
// posted to the main thread. A source dropped without a result fails its task, so that an
// awaiter never waits forever on an abandoned operation.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    ~TaskCompletionSource() {
        if (state_ && !completed_) SetException(std::make_exception_ptr(std::runtime_error("task abandoned")));
    }
    TaskCompletionSource(TaskCompletionSource&& other) noexcept
        : state_(std::move(other.state_)), completed_(other.completed_) {}
    TaskCompletionSource& operator=(TaskCompletionSource&&) = delete;
    TaskCompletionSource(const TaskCompletionSource&) = delete;

    Task<T> GetTask() const { return Task<T>(state_); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (std::exchange(completed_, true)) return;
        detail::CompleteOnMain([state = state_, v = std::move(value)]() mutable {
            state->value.emplace(std::move(v));
            state->Finish();
        });
    }

    void SetResult()
        requires std::is_void_v<T>
    {
        if (std::exchange(completed_, true)) return;
        detail::CompleteOnMain([state = state_] { state->Finish(); });
    }

    void SetException(std::exception_ptr error) {
        if (std::exchange(completed_, true)) return;
        detail::CompleteOnMain([state = state_, error] {
            state->error = error;
            state->Finish();
        });
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
    bool completed_ = false;
};

}  // namespace engine
