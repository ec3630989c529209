#pragma once
// The power-ups a player can shoot into the board.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::rack {

enum class PowerUpType : std::int32_t {
    None = 0,
    ColorBomb = 1,
    ColorRemover = 2,
    ClearVisibleRack = 3,
    MultiMatcher = 4,
};
QB_ENUM_NAMES(PowerUpType, None, ColorBomb, ColorRemover, ClearVisibleRack, MultiMatcher)

}  // namespace kq::lib::rack
