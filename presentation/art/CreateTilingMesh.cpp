/*
 * Fills render meshes whose quads share corner uvs and triangles and differ only in the tangent
 * written to their four vertices. AddQuads lays out the arrays, then CreateMesh2 writes the quad's
 * number as tangent while BaseMesh writes four random values. Bounds are set last, by CreateMesh2
 * or by the CreateMesh overloads, because BaseMesh starts from a fresh mesh. As a component,
 * Update waits for CreateMeshNow, which Start raises, and then builds from PointCount.
 */
#include "presentation/art/CreateTilingMesh.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace kq::art {

namespace {
// Beyond this many quads the vertex count of one mesh would not fit its 32-bit count.
constexpr long long kMaxGridQuads = std::numeric_limits<int32_t>::max() / 4;

// n quads at the origin with the corner uvs and the two triangles each; tangents left to the caller.
void AddQuads(render::Mesh& mesh, int quads) {
    mesh.vertices.assign(static_cast<size_t>(quads) * 4, engine::Vector3::Zero());
    mesh.uv.resize(mesh.vertices.size());
    mesh.tangents.resize(mesh.vertices.size());
    mesh.triangles.resize(static_cast<size_t>(quads) * 6);
    for (size_t quad = 0; quad < static_cast<size_t>(quads); ++quad) {
        for (size_t k = 0; k < 4; ++k) mesh.uv[quad * 4 + k] = CreateTilingMesh::quadUVs[k];
        for (size_t j = 0; j < 6; ++j) {
            // Quads share no vertices, so each one's indices are shifted by four per quad: quad 2
            // gets 8, 10, 9 and 9, 10, 11.
            mesh.triangles[quad * 6 + j] = CreateTilingMesh::quadTris[j] + static_cast<int>(quad * 4);
        }
    }
}

void SetQuadTangent(render::Mesh& mesh, size_t quad, engine::Vector4 tangent) {
    for (size_t k = 0; k < 4; ++k) mesh.tangents[quad * 4 + k] = tangent;
}

// The second value is the half size, so 5 gives a box 10 units wide. It must be given by hand,
// since bounds measured from vertices that all sit at the origin would have no size.
engine::Bounds TenUnitBoundsAt(engine::Vector3 centre) { return {centre, {5.0f, 5.0f, 5.0f}}; }
}  // namespace

render::Mesh CreateTilingMesh::CreateMesh2(int count) {
    if (count > kMaxQuads) engine::Log::Warning("Vertex count is over the allowed limit: " + std::to_string(count));
    // A count of 12000 builds 10000 quads after the warning, and -3 builds an empty mesh.
    const int quads = count <= 0 ? 0 : std::min(count, kMaxQuads);
    render::Mesh mesh;
    AddQuads(mesh, quads);
    for (int i = 0; i < quads; ++i) {
        const auto value = static_cast<float>(i);
        SetQuadTangent(mesh, static_cast<size_t>(i), {value, value, value, value});
    }
    mesh.bounds = TenUnitBoundsAt(engine::Vector3::Zero());
    return mesh;
}

void CreateTilingMesh::BaseMesh(int gridSize, render::Mesh& mesh, lib::IRandom& random) {
    // Widened before multiplying, since 65536 x 65536 would overflow an int. The largest grid that
    // passes the test below is 23170, with 536848900 quads; 23171 is refused.
    const long long quads = gridSize <= 0 ? 0 : static_cast<long long>(gridSize) * gridSize;
    if (quads > kMaxGridQuads) {
        engine::Log::Error("A tiling mesh of " + std::to_string(gridSize) + " x " + std::to_string(gridSize) +
                           " quads does not fit one mesh");
        // The caller's mesh is emptied on failure too, so it can't keep old geometry.
        mesh = render::Mesh{};
        return;
    }
    mesh = render::Mesh{};
    AddQuads(mesh, static_cast<int>(quads));
    // Row r, column k is quad r * gridSize + k: the quads are simply visited in order.
    for (size_t quad = 0; quad < static_cast<size_t>(quads); ++quad) {
        // Four draws for each quad, in x, y, z, w order: adding or reordering draws changes the
        // mesh that a given random sequence produces.
        const auto x = static_cast<float>(random.NextDouble());
        const auto y = static_cast<float>(random.NextDouble());
        const auto z = static_cast<float>(random.NextDouble());
        const auto w = static_cast<float>(random.NextDouble());
        SetQuadTangent(mesh, quad, {x, y, z, w});
    }
}

render::Mesh CreateTilingMesh::CreateMesh(int gridSize, lib::IRandom& random) {
    render::Mesh mesh;
    BaseMesh(gridSize, mesh, random);
    mesh.bounds = TenUnitBoundsAt(engine::Vector3::Zero());
    return mesh;
}

render::Mesh CreateTilingMesh::CreateMesh(int gridSize, const engine::Transform& boundsCentertransform,
                                      lib::IRandom& random) {
    render::Mesh mesh;
    BaseMesh(gridSize, mesh, random);
    mesh.bounds = TenUnitBoundsAt(boundsCentertransform.Position());
    return mesh;
}

void CreateTilingMesh::Update() {
    if (!CreateMeshNow) return;
    // Cleared before building, so one request gives one build, and a missing renderer is logged
    // once rather than every frame.
    CreateMeshNow = false;
    built_ = std::make_shared<const render::Mesh>(CreateMesh2(PointCount));
    if (auto* renderer = GetGameObject().GetComponent<render::MeshRenderer>()) {
        renderer->SetMesh(built_);
    } else {
        engine::Log::Error("\"" + GetGameObject().Name() + "\": CreateTilingMesh has no mesh renderer to give its mesh to");
    }
}

}  // namespace kq::art
