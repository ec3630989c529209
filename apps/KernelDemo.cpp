/*
 * Runs a routine, delayed calls and a frame hook on a fixed-step loop and prints the frame at
 * which each one acts. They are set up first, then RunFrames advances them, and the last lines sum
 * up the clocks and the killed tween.
 */
#include "apps/KernelDemo.hpp"

#include <iostream>
#include <string>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

engine::Routine Steps(engine::FrameLoop& loop) {
    std::cout << "routine: first step at frame " << loop.FramesRun() << "\n";
    co_await engine::WaitSeconds{0.25};
    std::cout << "routine: WaitSeconds(0.25) ended at frame " << loop.FramesRun() << "\n";
    co_await engine::NextFrame{};
    std::cout << "routine: NextFrame ended at frame " << loop.FramesRun() << "\n";
}

}  // namespace

void RunKernelDemo(int frames) {
    engine::FrameLoop loop(engine::ClockMode::FixedStep);
    tween::TweenManager tweens(loop, 1000, 300);
    engine::RoutineHost host(loop.Routines());

    tween::DelayedCall(0.5f, [&] {
        std::cout << "0.5 s game-time delayed call fired at frame " << loop.FramesRun() << "\n";
    });
    host.StartRoutine(Steps(loop));
    auto killed = tween::DelayedCall(0.1f, [] { std::cout << "killed tween fired (must never happen)\n"; });
    bool killedFired = false;
    // A second witness beside the tween's own print, read in the summary after the run.
    killed.OnComplete([&] { killedFired = true; });
    killed.Kill();

    // At frame 31 the game stops (time scale 0); a real-time call still fires half a second later.
    loop.AddHook([&] {
        // The equality makes the hook act once. Half a second is about 30 frames, so the game-time
        // call has its time before the stop.
        if (loop.FramesRun() != 31) return;
        engine::Time::SetTimeScale(0.0f);
        // Captured by value below, since this local is gone when the call fires.
        const int64_t start = loop.FramesRun();
        tween::DelayedCall(0.5f, [&loop, start] {
            std::cout << "0.5 s real-time delayed call at time scale 0 fired at frame " << loop.FramesRun()
                      << " (" << loop.FramesRun() - start << " frames after it was made)\n";
        }, true);
    });

    // The real-time call needs about 30 frames after frame 31, so 40 is raised to 90, while 120
    // stays.
    const int total = frames < 90 ? 90 : frames;
    loop.RunFrames(total);
    std::cout << "killed tween fired: " << (killedFired ? "yes" : "no") << "\n";
    std::cout << "ran " << total << " frames, game time " << engine::Time::GameTime() << " s, real time "
              << engine::Time::RealtimeSinceStartup() << " s\n";
}
