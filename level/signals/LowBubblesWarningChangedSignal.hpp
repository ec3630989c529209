#pragma once
// Project bus: the low-bubbles warning switched on or off.

namespace kq::lib::bubbleshooter::signals {

struct LowBubblesWarningChangedSignal {
    bool Enabled = false;
};

}  // namespace kq::lib::bubbleshooter::signals
