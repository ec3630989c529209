#pragma once
// Stands in for the level input service (touches and swipes come with the level's input part).
// What it keeps already is the input lock: two counters of disable requests, one for screen
// (button) input and one for touch gestures, driven by ChangeInputStateSignal; a kind of input is
// on exactly while its counter is 0.
#include <optional>

#include "apps/standins/StandIn.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::standins {

class InputManager final : public StandIn<InputManager>,
                           public di::IInitializable,
                           public di::ITickable,
                           public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::ITickable, di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&>;
    explicit InputManager(di::SignalBus& signalBus);

    // Subscribes to ChangeInputStateSignal.
    void Initialize() override;
    void Tick() override {}
    // Unsubscribes.
    void Dispose() override;

    bool IsUiEnabled() const { return uiDisableRequests_ == 0; }
    bool AreGesturesEnabled() const { return gesturesDisableRequests_ == 0; }
    int UiDisableRequests() const { return uiDisableRequests_; }
    int GesturesDisableRequests() const { return gesturesDisableRequests_; }

    // One flag of the signal applied to its counter: absent changes nothing; without force, false
    // adds a request and true removes one (never below 0); with force, true clears and false sets 1.
    static void ApplyRequest(int& disableRequests, std::optional<bool> enabled, bool force);

private:
    void OnChangeInputState(const lib::signals::ChangeInputStateSignal& signal);

    di::SignalBus& signalBus_;
    int uiDisableRequests_ = 0;
    int gesturesDisableRequests_ = 0;
};

}  // namespace kq::standins
