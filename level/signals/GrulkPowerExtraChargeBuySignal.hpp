#pragma once
// Level bus: an extra character-power charge was bought.

namespace kq::lib::bubbleshooter::signals {

struct GrulkPowerExtraChargeBuySignal {};

}  // namespace kq::lib::bubbleshooter::signals
