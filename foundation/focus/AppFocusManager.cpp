/*
 * Stamps the clock when the app is paused and, on resume, sends the time that has passed since.
 * Initialize has to run first, because it creates the listener whose two events drive both
 * handlers.
 */
#include "foundation/focus/AppFocusManager.hpp"

#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace kq::lib {

// An empty function selects the engine's clock, so realtime_ can be called without a check.
AppFocusManager::AppFocusManager(di::SignalBus& signalBus, std::function<double()> realtime)
    : signalBus_(signalBus), realtime_(realtime ? std::move(realtime) : std::function<double()>(&engine::Time::RealtimeSinceStartup)) {}

void AppFocusManager::Initialize() {
    // The handlers capture this; the manager owns the listener, so they are destroyed together
    // with it.
    listener_ = std::make_unique<AppFocusManagerEventsListener>();
    listener_->OnGoingToBackground.push_back([this] { OnGoingToBackground(); });
    listener_->OnGoingToForeground.push_back([this] { OnGoingToForeground(); });
}

void AppFocusManager::OnGoingToBackground() {
    leaveToBackgroundTime_ = realtime_();
    signalBus_.Fire(AppWentToBackgroundSignal{});
}

void AppFocusManager::OnGoingToForeground() {
    // Left at 120.0 and back at 150.5 gives 30.5 seconds.
    const TimeSpan timeInBackground = TimeSpanText::FromSeconds(realtime_() - leaveToBackgroundTime_);
    signalBus_.Fire(AppReturnedFromBackgroundSignal(timeInBackground));
    engine::Log::Info("Application was in background for " + TimeSpanText::ToString(timeInBackground));
}

}  // namespace kq::lib
