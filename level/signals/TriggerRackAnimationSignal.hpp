#pragma once
// Level bus: the board animations of the last shot start now. The board fires the same signal after
// a manual drop, so the level names the board's type.
#include "board/signals/TriggerRackAnimationSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

using rack::signals::TriggerRackAnimationSignal;

}  // namespace kq::lib::bubbleshooter::signals
