/*
 * Checks how results and exceptions travel from a completion source through awaiting coroutines.
 * Where the source is completed matters: on the main thread a waiting task goes on at once, from a
 * worker it waits for the next frame, and a routine waits for its own step in the frame loop.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Task.hpp"

namespace {

using engine::FrameLoop;
using engine::Task;
using engine::TaskCompletionSource;

// The task is taken by value, so the suspended coroutine keeps its own handle to it.
Task<int> Doubled(Task<int> input) { co_return 2 * co_await input; }

// Turns either outcome into text and notes the thread it went on with. The reference has to
// outlive the coroutine.
Task<std::string> Describe(Task<int> input, std::thread::id& resumedOn) {
    try {
        const int value = co_await input;
        resumedOn = std::this_thread::get_id();
        co_return "value " + std::to_string(value);
    } catch (const std::exception& e) {
        resumedOn = std::this_thread::get_id();
        co_return std::string("failed: ") + e.what();
    }
}

TEST(Task, AWorkerCompletionResumesTheAwaiterOnTheMainThread) {
    FrameLoop loop;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto described = Describe(Doubled(source.GetTask()), resumedOn);
    std::thread worker([&] { source.SetResult(21); });
    worker.join();
    EXPECT_FALSE(described.IsCompleted()) << "the completion waits for the main thread";
    // This frame carries the result through both waiting coroutines: 21 is doubled to 42 and then
    // described.
    loop.RunFrame();
    ASSERT_TRUE(described.IsCompleted());
    EXPECT_EQ(described.Result(), "value 42");
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Task, CarriesExceptionsToTheAwaiter) {
    FrameLoop loop;
    std::thread::id resumedOn;
    Task<int> failed;
    {
        TaskCompletionSource<int> source;
        failed = Doubled(source.GetTask());
        source.SetException(std::make_exception_ptr(std::runtime_error("no answer")));
    }
    // The exception was set on the main thread, so the task has failed without a frame being run.
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_EQ(Describe(failed, resumedOn).Result(), "failed: no answer");
}

TEST(Task, AnAbandonedSourceFailsItsTask) {
    FrameLoop loop;
    std::thread::id resumedOn;
    Task<std::string> described;
    {
        TaskCompletionSource<int> source;
        described = Describe(source.GetTask(), resumedOn);
    }
    // The source was destroyed without a result, which fails the task at once and not in a later
    // frame.
    EXPECT_EQ(described.Result(), "failed: task abandoned");
}

engine::Routine AwaitsTask(Task<int> task, int& got) {
    got = co_await task;
}

TEST(Task, ARoutineAwaitingATaskResumesInItsRoutineStep) {
    FrameLoop loop;
    engine::RoutineHost host(loop.Routines());
    TaskCompletionSource<int> source;
    int got = 0;
    host.StartRoutine(AwaitsTask(source.GetTask(), got));
    loop.RunFrame();
    source.SetResult(7);
    // Unlike a waiting task, a routine does not go on inside SetResult, even on the main thread.
    EXPECT_EQ(got, 0);
    loop.RunFrame();
    EXPECT_EQ(got, 7);
}

}  // namespace
