#pragma once
// Fired by the aiming state for every aiming sample.
#include "level/shot/AimModel.hpp"

namespace kq::lib::bubbleshooter::signals {

struct AimingSignal {
    bubbleshooter::AimModel AimModel;
};

}  // namespace kq::lib::bubbleshooter::signals
