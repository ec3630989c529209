#pragma once
// Level bus: the level's time limit ran out.

namespace kq::lib::bubbleshooter::signals {

struct LevelTimeUpSignal {};

}  // namespace kq::lib::bubbleshooter::signals
