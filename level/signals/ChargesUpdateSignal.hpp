#pragma once
// Project bus: the character-power charge bar changed. One signal with the board's charge rule,
// which fires it.
#include "board/signals/GrulkPowerSignals.hpp"

namespace kq::lib::bubbleshooter::signals {

using ChargesUpdateSignal = qb::level::ChargesUpdateSignal;

}  // namespace kq::lib::bubbleshooter::signals
