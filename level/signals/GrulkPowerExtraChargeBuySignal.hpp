#pragma once
// Level bus: an extra character-power charge was bought. One signal with the board's charge rule.
#include "board/signals/GrulkPowerSignals.hpp"

namespace kq::lib::bubbleshooter::signals {

using GrulkPowerExtraChargeBuySignal = qb::level::GrulkPowerExtraChargeBuySignal;

}  // namespace kq::lib::bubbleshooter::signals
