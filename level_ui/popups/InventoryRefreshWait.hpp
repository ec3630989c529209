#pragma once
// After a purchase in a level popup the inventory is read again (UpdateInventorySignal without a
// result) and the popup goes on once InventoryUpdatedSignal has come. A refresh that never answers
// must not keep the player under the spinner with the coins already spent: after MaxWaitSeconds
// of real time the wait ends anyway with a warning, and the next inventory result corrects the
// counts. The done callback runs exactly once per Start, never after Cancel or destruction.
#include <functional>
#include <string>

#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::level_ui {

class InventoryRefreshWait final {
public:
    static constexpr float MaxWaitSeconds = 5.0f;
    static constexpr const char* TimeoutWarning = "The inventory did not refresh within 5 s after buying {0}; going on";

    InventoryRefreshWait() = default;
    ~InventoryRefreshWait() { Cancel(); }
    InventoryRefreshWait(const InventoryRefreshWait&) = delete;
    InventoryRefreshWait& operator=(const InventoryRefreshWait&) = delete;

    // Listens once to InventoryUpdatedSignal, then asks for the refresh; a wait still running is
    // replaced.
    void Start(di::SignalBus& signalBus, std::string itemId, std::function<void()> onDone);
    // Ends the wait without calling back.
    void Cancel();
    bool Waiting() const { return signalBus_ != nullptr; }

private:
    void OnInventoryUpdated();
    void Finish();

    di::SignalBus* signalBus_ = nullptr;
    std::string itemId_;
    std::function<void()> onDone_;
    tween::Tween timeout_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::level_ui
