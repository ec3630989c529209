#pragma once
// Puts an entity's view on the board: named "Entity_(column, row)" after its cell, under the
// board's root (or a scene root while there is none), at its cell's world position.
#include <string>

#include "board/entities/HexCellEntity.hpp"
#include "board/grid/IGridManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::qb::bubbleshooter {

inline void PlaceEntityView(engine::Transform& view, const lib::rack::HexCellEntity& entity,
                            const lib::rack::IGridManager& grid, engine::Transform* rackRoot) {
    const engine::Vector2Int cell = entity.OffsetPosition();
    view.GetGameObject().SetName("Entity_(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")");
    view.SetParent(rackRoot, true);
    view.SetPosition(grid.ConvertOffsetToWorldCoordinates(cell));
}

}  // namespace kq::qb::bubbleshooter
