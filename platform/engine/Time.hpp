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
    // The last step's game and real durations in double precision, for clocks that must not drift.
    static double GameDeltaSeconds();
    static double RealDeltaSeconds();
    // Times within this margin count as reached, so that k fixed steps meet a wait of k steps.
    static constexpr double Epsilon = 1e-7;
};

// Writer side of Time, used by the frame loop and by tests that reset the clocks.
class TimeState {
public:
    static void Reset();
    // Starts a frame of a measured real duration (windowed runs).
    static void BeginFrame(double realDelta);
    // Starts a frame of exactly one FixedStep: real time is frames x step, game time is
    // the steps since the last time-scale change x step x scale, so no rounding accumulates.
    static void BeginFixedFrame();
    static void EndFrame();
    // Adds real time that passed without frames (the app was paused).
    static void AddPausedRealtime(double seconds);
};

}  // namespace engine
