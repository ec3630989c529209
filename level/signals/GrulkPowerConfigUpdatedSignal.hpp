#pragma once
// Level bus: the level's character power, its colour and the bubbles that charge it. One signal
// with the board's power rules, which listen to it.
#include "board/signals/GrulkPowerSignals.hpp"

namespace kq::lib::bubbleshooter::signals {

using GrulkPowerConfigUpdatedSignal = qb::bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal;

}  // namespace kq::lib::bubbleshooter::signals
