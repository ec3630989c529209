#pragma once
// Level bus: the escort object has flown every path it was sent and stands still.

namespace kq::lib::bubbleshooter::signals {

struct EscortObjectMovementCompleteSignal {};

}  // namespace kq::lib::bubbleshooter::signals
