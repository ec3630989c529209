#pragma once
// The level's clock and pause state. The clock starts with the first launched bubble, counts down
// the level's limit every frame by the engine's scaled frame time, announces once when the time is
// up, stops on a win and on an empty launcher (the next launch resumes it) and takes bought time.
// Pausing stops the clock and may also stop the engine's time scale.
#include "board/levelfile/LevelParts.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {
struct AddTimeSignal;
}

namespace kq::qb::bubbleshooter {

class LevelTimeManager final : public di::ITickable, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&>;
    using Interfaces = di::Interfaces<di::ITickable, di::IDisposable>;

    explicit LevelTimeManager(di::SignalBus& signalBus);
    ~LevelTimeManager() override;
    LevelTimeManager(const LevelTimeManager&) = delete;
    LevelTimeManager& operator=(const LevelTimeManager&) = delete;

    // Takes the level's limit (infinity: none) and starts listening for the first launch.
    void Initialize(const qb::level::TimeModel& timeModel);
    void Tick() override;
    // Nothing when paused equals IsPaused; else the engine's time scale becomes 0 when both flags are
    // set (1 otherwise) and GamePausedSignal is fired.
    void SetPaused(bool paused, bool pauseTimeScale);
    // Sets the engine's time scale back to 1.
    void Dispose() override;

    float TimeAllocated() const { return timeAllocated_; }
    float LevelTimeLeft() const { return levelTimeLeft_; }
    // Stores the value and fires LevelTimeChangedSignal when it differs by more than the smallest
    // positive float.
    void SetLevelTimeLeft(float value);
    float TimeSpendInLevel() const { return timeSpendInLevel_; }
    bool HasInfiniteTime() const { return hasInfiniteTime_; }
    bool TimeIsRunning() const { return timeIsRunning_; }
    bool IsPaused() const { return isPaused_; }

private:
    void ListenForStart();
    void OnStartLaunch();
    void OnLevelComplete();
    void OnOutOfBubbles();
    void OnAddTime(const lib::bubbleshooter::signals::AddTimeSignal& signal);
    void Unsubscribe();

    di::SignalBus& signalBus_;
    float timeAllocated_ = 0.0f;
    float levelTimeLeft_ = 0.0f;
    float timeSpendInLevel_ = 0.0f;
    bool hasInfiniteTime_ = true;
    bool timeIsRunning_ = false;
    bool isPaused_ = false;
    bool initialized_ = false;
    bool listeningForStart_ = false;
};

}  // namespace kq::qb::bubbleshooter
