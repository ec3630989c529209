#pragma once
// Level bus: the celebration shows the result screen.

namespace kq::lib::bubbleshooter::signals {

struct LevelResultScreenStateEnteredSignal {};

}  // namespace kq::lib::bubbleshooter::signals
