#pragma once
// Level bus: the time-attack clock ran out.

namespace kq::lib::bubbleshooter::signals {

struct GameModeTimeEndedSignal {};

}  // namespace kq::lib::bubbleshooter::signals
