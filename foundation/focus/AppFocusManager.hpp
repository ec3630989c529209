#pragma once
// Fires AppWentToBackgroundSignal and AppReturnedFromBackgroundSignal on the project bus when
// the app is paused and resumed, with the real time it spent away.
#include <functional>
#include <memory>

#include "foundation/focus/AppFocusManagerEventsListener.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib {

class AppFocusManager final : public di::IInitializable {
public:
    // `realtime` gives seconds of real time since start (the engine's clock, which keeps
    // counting while the app is paused); tests give a fake one.
    using Inject = di::Deps<di::SignalBus&>;
    explicit AppFocusManager(di::SignalBus& signalBus, std::function<double()> realtime = {});

    // Creates the listener and subscribes to its two events.
    void Initialize() override;

    void OnGoingToBackground();
    void OnGoingToForeground();

private:
    di::SignalBus& signalBus_;
    std::function<double()> realtime_;
    std::unique_ptr<AppFocusManagerEventsListener> listener_;
    double leaveToBackgroundTime_ = 0.0;  // 0 before the first time in the background
};

}  // namespace kq::lib
