#pragma once
// Level bus: extra seconds were bought for the level clock.

namespace kq::lib::bubbleshooter::signals {

struct AddTimeSignal {
    float ExtraTime = 0.0f;
};

}  // namespace kq::lib::bubbleshooter::signals
