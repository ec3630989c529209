/*
 * Measures hex distance in cube space, converting offset cells first: offset (0, 0) to (0, 2)
 * differs by cube (-1, -1, 2), so the distance is 2.
 */
#include "board/grid/HexGridUtils.hpp"

#include <algorithm>
#include <cstdlib>

namespace kq::lib::rack {

int HexGridUtils::Distance(engine::Vector3Int from, engine::Vector3Int to) {
    const engine::Vector3Int d = to - from;
    return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

int HexGridUtils::Distance(engine::Vector2Int from, engine::Vector2Int to) {
    return Distance(ConvertToCubeCoordinates(from), ConvertToCubeCoordinates(to));
}

}  // namespace kq::lib::rack
