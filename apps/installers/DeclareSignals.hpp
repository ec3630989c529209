#pragma once
// Declares signal classes on a bus in the order given.
#include "platform/di/SignalBus.hpp"

namespace kq::installers {

template <class... Signals>
void DeclareSignals(di::SignalBus& bus) {
    (bus.DeclareSignal<Signals>(), ...);
}

}  // namespace kq::installers
