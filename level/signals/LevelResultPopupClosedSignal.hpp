#pragma once
// Project bus: the level result popup has closed; the celebration's result state ends on it.

namespace kq::lib::bubbleshooter::signals {

struct LevelResultPopupClosedSignal {};

}  // namespace kq::lib::bubbleshooter::signals
