#include "platform/engine/Time.hpp"

namespace engine {
namespace {

struct Clocks {
    int64_t frameCount = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
};

Clocks& State() {
    static Clocks clocks;
    return clocks;
}

}  // namespace

int64_t Time::FrameCount() { return State().frameCount; }
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::GameTime() { return State().gameTime; }
double Time::RealtimeSinceStartup() { return State().realtime; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }

void TimeState::Reset() { State() = Clocks{}; }

void TimeState::BeginFrame(double realDelta) {
    auto& c = State();
    c.unscaledDeltaTime = static_cast<float>(realDelta);
    c.deltaTime = static_cast<float>(realDelta * c.timeScale);
    c.realtime += realDelta;
    c.gameTime += realDelta * c.timeScale;
}

void TimeState::EndFrame() { ++State().frameCount; }

void TimeState::AddPausedRealtime(double seconds) { State().realtime += seconds; }

}  // namespace engine
