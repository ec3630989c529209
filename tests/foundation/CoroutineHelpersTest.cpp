/*
 * Checks when deferred work runs relative to frames, and what happens when it is stopped, loses
 * its host or fails. Each test drives its own FrameLoop by hand, so time moves only when a frame
 * is run. Routines belong to a host registered with the loop, and task completions from other
 * threads also wait for a frame. The tests record what ran and compare order and counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/coroutines/CoroutineUtils.hpp"
#include "foundation/tasks/TaskExtensions.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"

namespace {

using kq::lib::coroutines::CoroutineService;
using kq::lib::coroutines::CoroutineUtils;
using kq::lib::tasks::TaskExtensions;

// Never ends by itself, so it has to be stopped or lose its host. It counts before it first waits
// and keeps a reference to the counter, which must outlive the routine.
engine::Routine CountFrames(int& count) {
    for (;;) {
        ++count;
        co_await engine::NextFrame{};
    }
}

TEST(CoroutineService, RunsRoutinesOnItsPersistentHostUntilStopped) {
    engine::FrameLoop loop;
    CoroutineService service(loop.Routines());
    EXPECT_EQ(service.Executer().Name(), "CoroutineExecuter");
    // The host exists from construction but becomes persistent only in Initialize.
    EXPECT_FALSE(service.Executer().IsPersistent());
    service.Initialize();
    EXPECT_TRUE(service.Executer().IsPersistent());

    int count = 0;
    const auto handle = service.StartCoroutine(CountFrames(count));
    EXPECT_EQ(count, 1) << "the first step runs at once";
    loop.RunFrames(3);
    service.StopCoroutine(handle);
    loop.RunFrames(3);
    // One step at the start and three frames make 4; the three frames after the stop add nothing.
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(handle.IsRunning());
}

// Both calls are made in the same hook. The end-of-frame action runs in frame 1 after the tween
// step, the next-frame action in frame 2 before it.
TEST(CoroutineUtils, DefersToTheEndOfThisFrameOrToTheNextFrame) {
    engine::FrameLoop loop;
    engine::RoutineHost host(loop.Routines());
    std::vector<std::string> log;
    loop.AddHook([&] {
        // The hook is called on every frame; without this check frame 2 would queue both actions
        // again.
        if (loop.FramesRun() != 1) return;
        log.push_back("hook");
        CoroutineUtils::DoEndOfFrame(host, [&] { log.push_back("end of frame " + std::to_string(loop.FramesRun())); });
        CoroutineUtils::DoNextFrame(host, [&] { log.push_back("next frame " + std::to_string(loop.FramesRun())); });
    });
    loop.SetTweenStep([&] { log.push_back("tweens " + std::to_string(loop.FramesRun())); });
    loop.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "tweens 1", "end of frame 1", "next frame 2", "tweens 2"}));
}

TEST(CoroutineUtils, AnAbsentActionDoesNothingAndDeferredCallsEndWithTheirHost) {
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    auto host = std::make_unique<engine::RoutineHost>(loop.Routines());
    // An absent action still yields a handle that can be queried, and it is not running once the
    // frame has passed.
    const auto none = CoroutineUtils::DoNextFrame(*host, nullptr);
    CoroutineUtils::DoEndOfFrame(*host, {});
    bool ran = false;
    CoroutineUtils::DoNextFrame(*host, [&] { ran = true; });
    loop.RunFrame();
    EXPECT_FALSE(none.IsRunning());
    EXPECT_TRUE(ran);

    ran = false;
    CoroutineUtils::DoNextFrame(*host, [&] { ran = true; });
    CoroutineUtils::DoEndOfFrame(*host, [&] { ran = true; });
    // Destroying the host drops both waiting actions. They share one flag, so either of them
    // running would fail the test.
    host.reset();
    loop.RunFrames(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Fails only after its input completes, so the exception rises inside the resumed task and not in
// the code that started it.
engine::Task<int> Failing(engine::Task<int> input) {
    const int value = co_await input;
    if (value < 0) throw std::runtime_error("negative answer");
    co_return value;
}

TEST(TaskExtensions, SafeFireAndForgetReportsAFaultWithoutStoppingTheCaller) {
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::TaskCompletionSource<int> logged, handled, fine;
    std::string seen;
    TaskExtensions::SafeFireAndForget(Failing(logged.GetTask()));
    TaskExtensions::SafeFireAndForget(Failing(handled.GetTask()), true, [&](const std::exception& e) { seen = e.what(); });
    TaskExtensions::SafeFireAndForget(Failing(fine.GetTask()));
    // Completes the tasks from another thread. Joining it before any frame runs makes the check
    // for zero errors independent of thread timing.
    std::thread worker([&] {
        logged.SetResult(-1);
        handled.SetResult(-2);
        fine.SetResult(3);
    });
    worker.join();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "nothing runs before the main thread takes the completions";
    loop.RunFrame();
    EXPECT_EQ(seen, "negative answer");
    // Two tasks fail, with -1 and -2, but only one error is logged: a fault given to the handler
    // is not logged as well.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("negative answer", engine::LogLevel::Error));
}

}  // namespace
