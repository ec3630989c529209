#pragma once
// Fired by the escort path when the escort character reaches a new board cell (offset coordinates).
#include "platform/engine/Math.hpp"

namespace kq::qb::level {

class EscortModeCharacterPositionChangedSignal {
public:
    explicit EscortModeCharacterPositionChangedSignal(engine::Vector2Int position) : Position(position) {}
    const engine::Vector2Int Position;
};

}  // namespace kq::qb::level
