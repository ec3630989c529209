#pragma once
// Project bus: the player left the retry popup with its cancel button or the back button (the
// metagame loads next).

namespace kq::lib::bubbleshooter::signals {

struct RetryPopupCancelledSignal {};

}  // namespace kq::lib::bubbleshooter::signals
