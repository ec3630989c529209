#pragma once
// Mesh data: vertex positions (object space), texture coordinates and colours (optional, one per
// vertex), and triangles as index triples.
#include <memory>
#include <vector>

#include "platform/engine/Bounds.hpp"
#include "platform/engine/Math.hpp"

namespace render {

struct Mesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;

    // A unit quad in the x-y plane centred on the origin, uv 0..1.
    static std::shared_ptr<const Mesh> Quad();
    engine::Bounds LocalBounds() const;
    // Whether every triangle index names a vertex and uv / colours are absent or complete.
    bool IsValid() const;
};

using MeshHandle = std::shared_ptr<const Mesh>;

}  // namespace render
