#pragma once
// What level play needs of the entity views: one view per board entity, made, found and removed by
// entity. A view is reached through its scene node.
#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::qb::bubbleshooter {

class IEntityViewManager {
public:
    virtual ~IEntityViewManager() = default;
    // Makes the entity's view (or returns the one it already has).
    virtual engine::Transform& CreateView(const lib::rack::HexCellEntityPtr& entity) = 0;
    // The entity's view, or null when it has none.
    virtual engine::Transform* GetView(const lib::rack::HexCellEntityPtr& entity) const = 0;
    // Removes the entity's view; nothing when it has none.
    virtual void RemoveView(const lib::rack::HexCellEntityPtr& entity) = 0;
};

}  // namespace kq::qb::bubbleshooter
