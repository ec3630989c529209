#pragma once
// Level bus: the escort object moves along these cells and world positions.
#include <vector>

#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EscortObjectMovementSignal {
    std::vector<engine::Vector2Int> CellWaypoints{};
    std::vector<engine::Vector3> Waypoints{};
};

}  // namespace kq::lib::bubbleshooter::signals
