#pragma once
// Builds meshes of independent quads whose vertices all sit at the origin: a shader places each
// quad from the per-quad data in its tangents. As a component it builds CreateMesh2(PointCount)
// on its first frame and hands it to its object's mesh renderer.
#include <array>
#include <memory>

#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Mesh.hpp"

namespace kq::art {

class CreateTilingMesh : public engine::Component {
public:
    // More quads than this are not built.
    static constexpr int kMaxQuads = 10000;
    static constexpr std::array<engine::Vector2, 4> quadUVs{
        engine::Vector2{0.0f, 0.0f}, engine::Vector2{1.0f, 0.0f}, engine::Vector2{0.0f, 1.0f},
        engine::Vector2{1.0f, 1.0f}};
    // Two triangles over the four corners.
    static constexpr std::array<int, 6> quadTris{0, 2, 1, 1, 2, 3};

    int PointCount = 0;  // quads
    bool CreateMeshNow = false;

    // count quads (at most kMaxQuads, with a warning above it; none for a count of 0 or less),
    // quad i with the tangent (i, i, i, i), bounds of size 10 about the origin.
    static render::Mesh CreateMesh2(int count);
    // gridSize x gridSize quads in row order, each with one tangent of four random values in [0, 1).
    static void BaseMesh(int gridSize, render::Mesh& mesh, lib::IRandom& random);
    // BaseMesh with bounds of size 10 about the origin, or about a transform's world position.
    static render::Mesh CreateMesh(int gridSize, lib::IRandom& random);
    static render::Mesh CreateMesh(int gridSize, const engine::Transform& boundsCentertransform, lib::IRandom& random);

    // The mesh built on the first frame, or null before it.
    std::shared_ptr<const render::Mesh> BuiltMesh() const { return built_; }

protected:
    void Start() override { CreateMeshNow = true; }
    void Update() override;

private:
    std::shared_ptr<const render::Mesh> built_;
};

}  // namespace kq::art
