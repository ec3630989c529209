/*
 * Keeps a running flag, a remaining time and a pause flag that the bus handlers and the frame tick
 * share. Initialize loads the limit and subscribes; the first launch then sets the running flag,
 * and Tick counts down until the time is below zero or a handler clears the flag. Every stop that
 * can be resumed goes through ListenForStart, so the clock restarts on a launch and not at once.
 * Unsubscribe undoes the subscriptions for both Dispose and the destructor.
 */
#include "level/time/LevelTimeManager.hpp"

#include <cmath>
#include <limits>

#include "board/signals/LevelCompleteSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/LevelTimeChangedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "platform/engine/Time.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

LevelTimeManager::LevelTimeManager(di::SignalBus& signalBus) : signalBus_(signalBus) {}

LevelTimeManager::~LevelTimeManager() { Unsubscribe(); }

void LevelTimeManager::Initialize(const qb::level::TimeModel& timeModel) {
    hasInfiniteTime_ = std::isinf(timeModel.Time);
    timeAllocated_ = timeModel.Time;
    // Must come after hasInfiniteTime_ and timeAllocated_ are set, because it may fire a signal
    // whose handlers can read them.
    SetLevelTimeLeft(timeModel.Time);
    // A repeated call only replaces the limit; without this return the handlers would be
    // subscribed twice.
    if (initialized_) return;
    initialized_ = true;
    ListenForStart();
    signalBus_.Subscribe<signals::AddTimeSignal>(this, &LevelTimeManager::OnAddTime);
    signalBus_.Subscribe<qb::level::LevelCompleteSignal>(this, &LevelTimeManager::OnLevelComplete);
    signalBus_.Subscribe<signals::OutOfBubblesSignal>(this, &LevelTimeManager::OnOutOfBubbles);
}

void LevelTimeManager::SetLevelTimeLeft(float value) {
    // Infinities compare equal to themselves but their difference is NaN.
    if (value == levelTimeLeft_ || !(std::fabs(value - levelTimeLeft_) > std::numeric_limits<float>::denorm_min())) {
        return;
    }
    levelTimeLeft_ = value;
    signalBus_.Fire(signals::LevelTimeChangedSignal{value});
}

void LevelTimeManager::Tick() {
    if (isPaused_ || !timeIsRunning_) return;
    const float dt = engine::Time::DeltaTime();
    timeSpendInLevel_ += dt;
    levelTimeLeft_ -= dt;  // displays read it every frame; no signal
    if (levelTimeLeft_ < 0.0f && !hasInfiniteTime_) {
        // Cleared before the signal fires, so the next Tick cannot announce again and a handler
        // that adds time at once takes the stopped branch of OnAddTime.
        timeIsRunning_ = false;
        signalBus_.Fire(signals::LevelTimeUpSignal{});
    }
}

void LevelTimeManager::SetPaused(bool paused, bool pauseTimeScale) {
    if (paused == isPaused_) return;
    engine::Time::SetTimeScale(paused && pauseTimeScale ? 0.0f : 1.0f);
    // Stored before the signal, so handlers that ask IsPaused see the new state.
    isPaused_ = paused;
    signalBus_.Fire(signals::GamePausedSignal{paused});
}

void LevelTimeManager::Dispose() {
    engine::Time::SetTimeScale(1.0f);
    Unsubscribe();
}

void LevelTimeManager::ListenForStart() {
    // Several paths lead here, such as an empty launcher followed by bought time; the flag keeps
    // it to one subscription.
    if (listeningForStart_) return;
    listeningForStart_ = true;
    signalBus_.Subscribe<signals::BubbleLaunchedSignal>(this, &LevelTimeManager::OnStartLaunch);
}

void LevelTimeManager::OnStartLaunch() {
    timeIsRunning_ = true;
    listeningForStart_ = false;
    // Only the launch that starts the clock matters, so later ones are not listened to until
    // ListenForStart runs again.
    signalBus_.Unsubscribe<signals::BubbleLaunchedSignal>(this, &LevelTimeManager::OnStartLaunch);
}

void LevelTimeManager::OnLevelComplete() { timeIsRunning_ = false; }

void LevelTimeManager::OnOutOfBubbles() {
    timeIsRunning_ = false;
    ListenForStart();  // bought bubbles resume the clock with the next launch
}

void LevelTimeManager::OnAddTime(const signals::AddTimeSignal& signal) {
    if (hasInfiniteTime_) return;
    if (timeIsRunning_) {
        // With 10 s left of 60, buying 15 gives 25 left of 75 allocated; on a stopped clock the
        // same purchase gives 15 of 15.
        SetLevelTimeLeft(levelTimeLeft_ + signal.ExtraTime);
        timeAllocated_ += signal.ExtraTime;
        return;
    }
    // Stopped (time up, or before the first shot): the bought time replaces what was left.
    SetLevelTimeLeft(signal.ExtraTime);
    timeAllocated_ = signal.ExtraTime;
    ListenForStart();
}

void LevelTimeManager::Unsubscribe() {
    if (signalBus_.IsEnded()) return;
    // This subscription may already be gone, since the first launch removes it.
    signalBus_.TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &LevelTimeManager::OnStartLaunch);
    signalBus_.TryUnsubscribe<signals::AddTimeSignal>(this, &LevelTimeManager::OnAddTime);
    signalBus_.TryUnsubscribe<qb::level::LevelCompleteSignal>(this, &LevelTimeManager::OnLevelComplete);
    signalBus_.TryUnsubscribe<signals::OutOfBubblesSignal>(this, &LevelTimeManager::OnOutOfBubbles);
    listeningForStart_ = false;
    initialized_ = false;
}

}  // namespace kq::qb::bubbleshooter
