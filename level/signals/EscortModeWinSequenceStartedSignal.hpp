#pragma once
// Level bus: the escort mode's win sequence started.

namespace kq::lib::bubbleshooter::signals {

struct EscortModeWinSequenceStartedSignal {};

}  // namespace kq::lib::bubbleshooter::signals
