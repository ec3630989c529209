#pragma once
// One predicted shot: the entity shot, the board entity it touches (none for the ceiling or the
// bounce limit), the cell where it comes to rest and the flight polyline. Copies share one waypoint
// list, because the flight view rewrites its last point in place and every holder must see that.
#include <memory>
#include <string>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter {

struct EntityShotModel {
    using WaypointList = std::vector<engine::Vector3>;

    rack::HexCellEntityPtr ShotEntity;
    rack::HexCellEntityPtr CollidedEntity;
    engine::Vector2Int LandingGridCoord{};
    // The launch point (with its depth), each wall contact in order and the final contact (depth 0).
    std::shared_ptr<WaypointList> Waypoints = std::make_shared<WaypointList>();

    // "{ShotEntity = ..., CollidedEntity = ..., LandingGridCoord = ..., Waypoints=[..., ...]}", the
    // entities by the class name of their tag component (empty for none).
    std::string ToString() const;
};

}  // namespace kq::lib::bubbleshooter
