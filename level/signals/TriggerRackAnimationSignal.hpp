#pragma once
// Level bus: the board animations of the last shot start now.

namespace kq::lib::bubbleshooter::signals {

struct TriggerRackAnimationSignal {};

}  // namespace kq::lib::bubbleshooter::signals
