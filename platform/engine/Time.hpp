#pragma once
// Read access to the clocks of the running frame loop, as game code sees them.
// The frame loop is the only writer (through TimeState); tests drive it frame by frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr double FixedStep = 1.0 / 60.0;

    // Frames completed since the loop started (0 during the first frame's work).
    static int64_t FrameCount();
    // Game time of the last frame step: the real step times the time scale.
    static float DeltaTime();
    // Real time of the last frame step, whatever the time scale.
    static float UnscaledDeltaTime();
    // Game time since start (sum of scaled steps), in seconds.
    static double GameTime();
    // Real time since start, in seconds; keeps counting while the app is paused.
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

// Writer side of Time, used by the frame loop and by tests that reset the clocks.
class TimeState {
public:
    static void Reset();
    static void BeginFrame(double realDelta);
    static void EndFrame();
    // Adds real time that passed without frames (the app was paused).
    static void AddPausedRealtime(double seconds);
};

}  // namespace engine
