#pragma once
// Board coordinates: offset (column, row) for storage, cube (x, y, z with x + y + z = 0) for
// distances and rings. Row 0 is the top row; odd rows are shifted right by half a cell and are one
// cell shorter. Every conversion and the neighbour table live here and nowhere else.
#include <array>
#include <cstddef>

#include "platform/engine/Math.hpp"

namespace kq::lib::rack {

class HexGridUtils {
public:
    // The six direct neighbours, in this fixed order: 0 right, 1 upper right, 2 upper left, 3 left,
    // 4 lower left, 5 lower right.
    static constexpr std::array<engine::Vector3Int, 6> NEIGHBOUR_OFFSETS{{
        {+1, -1, 0},
        {+1, 0, -1},
        {0, +1, -1},
        {-1, +1, 0},
        {-1, 0, +1},
        {0, -1, +1},
    }};

    // The ring of radius 1 in the order a ring walk visits it: it starts at the lower-left neighbour
    // and steps once along each direction of NEIGHBOUR_OFFSETS in turn.
    static constexpr std::array<engine::Vector3Int, 6> RING_ONE_OFFSETS = [] {
        std::array<engine::Vector3Int, 6> ring{};
        engine::Vector3Int cell = NEIGHBOUR_OFFSETS[4];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            ring[i] = cell;
            cell = cell + NEIGHBOUR_OFFSETS[i];
        }
        return ring;
    }();

    // (row AND 1) takes the low bit of the two's-complement row, so row -1 counts as odd and the
    // halving is exact for negative rows too.
    static constexpr engine::Vector3Int ConvertToCubeCoordinates(engine::Vector2Int offset) {
        const int x = offset.x - (offset.y - (offset.y & 1)) / 2;
        const int z = offset.y;
        return {x, -x - z, z};
    }

    static constexpr engine::Vector2Int ConvertToOffsetCoordinates(engine::Vector3Int cube) {
        return {cube.x + (cube.z - (cube.z & 1)) / 2, cube.z};
    }

    // Hex distance: the largest of |dx|, |dy|, |dz|.
    static int Distance(engine::Vector3Int from, engine::Vector3Int to);
    static int Distance(engine::Vector2Int from, engine::Vector2Int to);
};

}  // namespace kq::lib::rack
