#pragma once
// A mesh as plain data: per-vertex positions, uvs and tangents, triangle indices (three per
// triangle, into the vertex arrays) and the bounds the renderer culls it by.
#include <cstdint>
#include <vector>

#include "platform/engine/Bounds.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Matrix4x4.hpp"

namespace kq::art {

struct MeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Vector4> tangents;
    std::vector<uint32_t> indices;
    engine::Bounds bounds;

    int VertexCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace kq::art
