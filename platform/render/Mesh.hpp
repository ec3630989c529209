#pragma once
// Mesh data: vertex positions (object space), texture coordinates, colours and tangents (optional,
// one per vertex), triangles as index triples, and bounds given by the mesh's maker (optional).
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Bounds.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Matrix4x4.hpp"

namespace render {

struct Mesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    // Per-vertex data for shaders that place vertices themselves; the drawing here ignores it.
    std::vector<engine::Vector4> tangents;
    // Set where the vertices do not show where the mesh is drawn (a shader moves them): culling
    // then goes by these bounds instead of the vertices'.
    std::optional<engine::Bounds> bounds;

    // A unit quad in the x-y plane centred on the origin, uv 0..1.
    static std::shared_ptr<const Mesh> Quad();
    // The render layer's own mesh of that name ("Quad"), which content may name without packing it;
    // null for any other name.
    static std::shared_ptr<const Mesh> BuiltIn(std::string_view name);
    engine::Bounds LocalBounds() const;
    // Whether every triangle index names a vertex and uv / colours / tangents are absent or complete.
    bool IsValid() const;
};

using MeshHandle = std::shared_ptr<const Mesh>;

}  // namespace render
