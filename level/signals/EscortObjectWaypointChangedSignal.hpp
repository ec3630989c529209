#pragma once
// Level bus: the escort object passed a waypoint.
#include <cstdint>

#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EscortObjectWaypointChangedSignal {
    std::int32_t WaypointIndex = 0;
    engine::Vector3 PreviousWaypoint{};
    engine::Vector3 NextWaypoint{};
    engine::Vector2Int PreviousCellWaypoint{};
    engine::Vector2Int NextCellWaypoint{};
};

}  // namespace kq::lib::bubbleshooter::signals
