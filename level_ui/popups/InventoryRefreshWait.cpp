/*
 * Runs at most one wait at a time. Start subscribes, arms the timeout and then sends the request;
 * whichever comes first, the signal or the timeout, ends in Finish, which clears the wait before
 * it calls back.
 */
#include "level_ui/popups/InventoryRefreshWait.hpp"

#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::level_ui {

namespace lb = lib::backend;

void InventoryRefreshWait::Start(di::SignalBus& signalBus, std::string itemId, std::function<void()> onDone) {
    Cancel();
    signalBus_ = &signalBus;
    itemId_ = std::move(itemId);
    onDone_ = std::move(onDone);
    signalBus.Subscribe<lb::InventoryUpdatedSignal>(this, &InventoryRefreshWait::OnInventoryUpdated);
    timeout_ = tween::DelayedCall(
        MaxWaitSeconds,
        [this, alive = lifetime_.Token()] {
            if (!alive.Alive() || !Waiting()) return;
            engine::Log::Warning(lib::Format(TimeoutWarning, itemId_));
            Finish();
        },
        /*ignoreTimeScale=*/true);
    // Fired last, so that an answer given during this call already finds the subscription and the
    // timeout in place.
    signalBus.Fire(lb::UpdateInventorySignal{});
}

void InventoryRefreshWait::OnInventoryUpdated() { Finish(); }

void InventoryRefreshWait::Finish() {
    // Taken out first because Cancel clears onDone_. The callback runs last, so it can start a new
    // wait without this call cancelling it.
    std::function<void()> done = std::move(onDone_);
    Cancel();
    if (done) done();
}

void InventoryRefreshWait::Cancel() {
    timeout_.Kill();
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) {
        signalBus_->TryUnsubscribe<lb::InventoryUpdatedSignal>(this, &InventoryRefreshWait::OnInventoryUpdated);
    }
    signalBus_ = nullptr;
    onDone_ = nullptr;
}

}  // namespace kq::qb::level_ui
