#pragma once
// Declares the signals the headless presentation adds: DestroyViewSignal on the level bus and
// RetryPopupOpenedSignal on the project bus.
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

inline void DeclarePresentationSignals(di::SignalBus& levelBus) {
    levelBus.DeclareSignal<lib::bubbleshooter::signals::DestroyViewSignal>();
}

inline void DeclareProjectPresentationSignals(di::SignalBus& projectBus) {
    projectBus.DeclareSignal<lib::bubbleshooter::signals::RetryPopupOpenedSignal>();
}

}  // namespace kq::qb::bubbleshooter
