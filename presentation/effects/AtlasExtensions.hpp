#pragma once
// Where a bubble colour's cell lies in the 8-cell dissolve-mask atlas of the bubble burst.
#include "board/BubbleColor.hpp"

namespace kq::qb::bubbleshooter {

// Random and None have no cell.
constexpr bool IsUnknown(lib::rack::BubbleColor color) {
    return color == lib::rack::BubbleColor::Random || color == lib::rack::BubbleColor::None;
}
// Color1 is cell 0 ... Rainbow is cell 6; -1 for a colour without a cell.
constexpr int GetAtlasIndex(lib::rack::BubbleColor color) {
    return IsUnknown(color) ? -1 : static_cast<int>(color) - 1;
}
constexpr int GetAtlasCount(lib::rack::BubbleColor) { return 8; }

}  // namespace kq::qb::bubbleshooter
