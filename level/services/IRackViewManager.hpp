#pragma once
// What the level flow needs of the board's views: build them, add the mode's board-end graphics,
// make the view of an entity added later, and the board's size, root and end graphics.
#include <string>

#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::qb::bubbleshooter {

class IRackViewManager {
public:
    virtual ~IRackViewManager() = default;
    // Builds the board root and a view for every entity on the grid.
    virtual void CreateRackViews() = 0;
    // Instantiates the board-end graphics template (nothing for an empty name).
    virtual void CreateRackEndGfx(const std::string& rackEndGfx) = 0;
    // The entity's view, made through the entity views and kept under the board's root at its
    // world position.
    virtual engine::Transform& CreateEntityView(const lib::rack::HexCellEntityPtr& entity) = 0;
    virtual float RackWidth() const = 0;
    virtual float RackHeight() const = 0;
    // The board's root; null before the views exist.
    virtual engine::Transform* Transform() const = 0;
    // The board-end graphics; null before (or without) them.
    virtual engine::GameObject* RackEndGraphics() const = 0;
};

}  // namespace kq::qb::bubbleshooter
