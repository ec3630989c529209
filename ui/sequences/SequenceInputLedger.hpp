#pragma once
// The input requests one panel's chain made (ChangeInputStateSignal, counted per kind). When the
// metagame scene ends before the chain reached its exit state (the player left through Play while
// a state waited), Balance fires the matching on requests, so no lock is carried into the level.
#include <optional>

#include "platform/di/SignalBus.hpp"

namespace qb::ui::sequences {

class SequenceInputLedger {
public:
    explicit SequenceInputLedger(di::SignalBus& signalBus) : signalBus_(signalBus) {}
    // Fires the request and counts it: false adds a lock of that kind, true removes one.
    void Request(std::optional<bool> uiEnabled, std::optional<bool> gesturesEnabled);
    // Fires one on request for every lock still held; idempotent.
    void Balance();
    int UiLocks() const { return uiLocks_; }
    int GestureLocks() const { return gestureLocks_; }

private:
    di::SignalBus& signalBus_;
    int uiLocks_ = 0;
    int gestureLocks_ = 0;
};

}  // namespace qb::ui::sequences
