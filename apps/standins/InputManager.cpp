/*
 * Keeps two counts of pending disable requests, one for the UI and one for gestures, fed by a
 * signal from Initialize until Dispose.
 */
#include "apps/standins/InputManager.hpp"

namespace kq::standins {

InputManager::InputManager(di::SignalBus& signalBus)
    : StandIn("the level input (keeps the input lock of ChangeInputStateSignal)"), signalBus_(signalBus) {}

void InputManager::Initialize() {
    signalBus_.Subscribe<lib::signals::ChangeInputStateSignal>(this, &InputManager::OnChangeInputState);
}

void InputManager::Dispose() {
    signalBus_.TryUnsubscribe<lib::signals::ChangeInputStateSignal>(this, &InputManager::OnChangeInputState);
}

void InputManager::ApplyRequest(int& disableRequests, std::optional<bool> enabled, bool force) {
    // No value means that the signal leaves this count alone.
    if (!enabled.has_value()) return;
    if (force) {
        // A forced state discards what was pending: from 3, enabling gives 0 and disabling gives
        // 1.
        disableRequests = *enabled ? 0 : 1;
    } else if (!*enabled) {
        ++disableRequests;
    } else if (disableRequests > 0) {
        // Stops at zero, so a surplus enable cannot cancel a later disable.
        --disableRequests;
    }
}

void InputManager::OnChangeInputState(const lib::signals::ChangeInputStateSignal& signal) {
    ApplyRequest(uiDisableRequests_, signal.UiEnabled(), signal.ForceNewState());
    ApplyRequest(gesturesDisableRequests_, signal.GesturesEnabled(), signal.ForceNewState());
}

}  // namespace kq::standins
