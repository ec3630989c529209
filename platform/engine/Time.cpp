#include "platform/engine/Time.hpp"

namespace engine {
namespace {

// Times are kept as a base plus a count of fixed steps, so that fixed-step runs compute
// "frames x step" directly instead of summing rounded steps.
struct Clocks {
    int64_t frameCount = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameDelta = 0.0;
    double realDelta = 0.0;
    float timeScale = 1.0f;

    double realBase = 0.0;        // measured frames and paused time
    int64_t realSteps = 0;        // fixed steps since start
    double gameBase = 0.0;        // game time at the last time-scale change, plus measured frames
    int64_t stepsSinceScale = 0;  // fixed steps since the last time-scale change

    double Realtime() const { return realBase + static_cast<double>(realSteps) * Time::FixedStep; }
    double GameTime() const {
        return gameBase + static_cast<double>(stepsSinceScale) * Time::FixedStep * timeScale;
    }
};

Clocks& State() {
    static Clocks clocks;
    return clocks;
}

void SetDeltas(Clocks& c, double realDelta) {
    c.realDelta = realDelta;
    c.gameDelta = realDelta * c.timeScale;
    c.unscaledDeltaTime = static_cast<float>(c.realDelta);
    c.deltaTime = static_cast<float>(c.gameDelta);
}

}  // namespace

int64_t Time::FrameCount() { return State().frameCount; }
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::GameTime() { return State().GameTime(); }
double Time::RealtimeSinceStartup() { return State().Realtime(); }
float Time::TimeScale() { return State().timeScale; }
double Time::GameDeltaSeconds() { return State().gameDelta; }
double Time::RealDeltaSeconds() { return State().realDelta; }

void Time::SetTimeScale(float scale) {
    auto& c = State();
    c.gameBase = c.GameTime();
    c.stepsSinceScale = 0;
    c.timeScale = scale < 0.0f ? 0.0f : scale;
}

void TimeState::Reset() { State() = Clocks{}; }

void TimeState::BeginFrame(double realDelta) {
    auto& c = State();
    if (realDelta < 0.0) realDelta = 0.0;
    SetDeltas(c, realDelta);
    c.realBase += realDelta;
    c.gameBase += realDelta * c.timeScale;
}

void TimeState::BeginFixedFrame() {
    auto& c = State();
    SetDeltas(c, Time::FixedStep);
    ++c.realSteps;
    ++c.stepsSinceScale;
}

void TimeState::EndFrame() { ++State().frameCount; }

void TimeState::AddPausedRealtime(double seconds) { State().realBase += seconds; }

}  // namespace engine
