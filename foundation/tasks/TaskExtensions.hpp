#pragma once
// Starts awaiting a task without waiting for it. The rest runs on the main thread when the task
// completes; a faulted task's exception goes to onException, or, with none, to the log as an
// error. The caller is not affected either way.
#include <exception>
#include <functional>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Task.hpp"

namespace kq::lib::tasks {

namespace detail {
// A coroutine nobody awaits: it starts at once and frees itself when it ends.
struct Detached {
    struct promise_type {
        Detached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept {}
    };
};

void ReportUnhandled(std::exception_ptr error, const std::function<void(const std::exception&)>& onException);
}  // namespace detail

class TaskExtensions {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    // Every task completes on the main thread in this game, so continueOnCapturedContext only
    // documents the caller's intent.
    template <typename T>
    static void SafeFireAndForget(engine::Task<T> task, bool continueOnCapturedContext = true,
                                  ExceptionHandler onException = {}) {
        (void)continueOnCapturedContext;
        Await(std::move(task), std::move(onException));
    }

private:
    template <typename T>
    static detail::Detached Await(engine::Task<T> task, ExceptionHandler onException) {
        std::exception_ptr error;
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        if (error) detail::ReportUnhandled(error, onException);
    }
};

}  // namespace kq::lib::tasks
