#pragma once
// Level bus: the celebration shows the level-complete label.

namespace kq::lib::bubbleshooter::signals {

struct LevelCompleteLabelStateEnteredSignal {};

}  // namespace kq::lib::bubbleshooter::signals
