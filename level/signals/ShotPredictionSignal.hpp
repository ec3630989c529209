#pragma once
// Fired by the shot prediction with the predicted shot of an aiming sample.
#include "level/shot/EntityShotModel.hpp"

namespace kq::lib::bubbleshooter::signals {

struct ShotPredictionSignal {
    EntityShotModel ShotModel;
};

}  // namespace kq::lib::bubbleshooter::signals
