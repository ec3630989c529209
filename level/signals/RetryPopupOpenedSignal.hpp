#pragma once
// Project bus: the retry popup is about to appear (the continue offer was refused).

namespace kq::lib::bubbleshooter::signals {

struct RetryPopupOpenedSignal {};

}  // namespace kq::lib::bubbleshooter::signals
