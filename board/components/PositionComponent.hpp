#pragma once
// The entity's cell, written by the grid on every placement.
#include "board/components/IComponent.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack::components {

class PositionComponent : public Component<PositionComponent> {
public:
    engine::Vector2Int Offset{};
    engine::Vector3Int Cube{};
};

}  // namespace kq::lib::rack::components
