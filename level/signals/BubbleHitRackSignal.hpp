#pragma once
// Fired once when a shot's flight reaches its last waypoint: a copy of the shot and where it ended.
#include "level/shot/EntityShotModel.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::signals {

struct BubbleHitRackSignal {
    EntityShotModel Model;
    engine::Vector3 HitPosition;
};

}  // namespace kq::lib::bubbleshooter::signals
