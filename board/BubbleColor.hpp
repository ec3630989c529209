#pragma once
// Colour of a bubble. Random marks a level-data bubble whose colour is chosen when the board is
// built; a Rainbow bubble on the board matches every colour.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::rack {

enum class BubbleColor : std::int32_t {
    Random = -1,
    None = 0,
    Color1 = 1,
    Color2 = 2,
    Color3 = 3,
    Color4 = 4,
    Color5 = 5,
    Color6 = 6,
    Rainbow = 7,
};
QB_ENUM_RANGE(BubbleColor, Random, Rainbow)

}  // namespace kq::lib::rack
