/*
 * Keeps a running lock count for UI and for gestures beside the signals it fires, so that leftover
 * locks can be released later.
 */
#include "ui/sequences/SequenceInputLedger.hpp"

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::sequences {

namespace {
void Count(int& locks, std::optional<bool> enabled) {
    // An empty optional leaves that kind's count unchanged.
    if (!enabled) return;
    locks += *enabled ? -1 : 1;
}
}  // namespace

void SequenceInputLedger::Request(std::optional<bool> uiEnabled, std::optional<bool> gesturesEnabled) {
    Count(uiLocks_, uiEnabled);
    Count(gestureLocks_, gesturesEnabled);
    signalBus_.Fire(kq::lib::signals::ChangeInputStateSignal(uiEnabled, gesturesEnabled));
}

void SequenceInputLedger::Balance() {
    if (uiLocks_ <= 0 && gestureLocks_ <= 0) return;
    if (signalBus_.IsEnded()) {
        engine::Log::Error("Return sequence: the scene's bus ended before the chain's input locks were given back");
        return;
    }
    engine::Log::Info("Return sequence: giving back the input locks of an unfinished chain");
    // Each Request lowers the counts it names, which ends the loop: 2 UI locks and 1 gesture lock
    // take two rounds, the second for UI only.
    while (uiLocks_ > 0 || gestureLocks_ > 0) {
        std::optional<bool> ui, gestures;
        if (uiLocks_ > 0) ui = true;
        if (gestureLocks_ > 0) gestures = true;
        Request(ui, gestures);
    }
}

}  // namespace qb::ui::sequences
