/*
 * Holds the mesh helpers and the renderer that places a mesh in the world. BuildGeometry and
 * WorldBounds pass the object's position, rotation and scale to the static AppendMesh and
 * PlacedBounds, which apply the same placement, so the bounds match the triangles.
 */
#include "platform/render/MeshRenderer.hpp"

#include "platform/engine/Transform.hpp"

namespace render {

std::shared_ptr<const Mesh> Mesh::BuiltIn(std::string_view name) { return name == "Quad" ? Quad() : nullptr; }

std::shared_ptr<const Mesh> Mesh::Quad() {
    // Built on first use and shared by all callers, which is why it is const.
    static const auto quad = std::make_shared<const Mesh>(Mesh{
        {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}},
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}},
        {},
        {0, 1, 2, 0, 2, 3},
        {},
        std::nullopt});
    return quad;
}

engine::Bounds Mesh::LocalBounds() const {
    // Bounds given by the maker win over the vertices; below this line the local variable hides
    // the member of the same name.
    if (bounds) return *bounds;
    if (vertices.empty()) return {};
    engine::Bounds bounds{vertices.front(), {}};
    for (const auto& v : vertices) bounds.Encapsulate(v);
    return bounds;
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    if (!tangents.empty() && tangents.size() != vertices.size()) return false;
    for (int i : triangles) {
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
    }
    return true;
}

void MeshRenderer::AppendMesh(const Mesh& mesh, engine::Vector3 position, engine::Quaternion rotation,
                              engine::Vector3 scale, Geometry& out) {
    // Checked before anything is appended, so out never holds part of a mesh and the lookups below
    // stay in range.
    if (!mesh.IsValid()) return;
    // Indices are shifted past what out already holds: after 4 vertices, the quad's 0, 1, 2 become
    // 4, 5, 6.
    const int base = static_cast<int>(out.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex v;
        // Scale comes first, then rotation, then position; another order would skew or displace
        // the mesh.
        v.position = position + rotation.Rotate(engine::Vector3::Scale(mesh.vertices[i], scale));
        v.uv = mesh.uv.empty() ? engine::Vector2{} : mesh.uv[i];
        v.color = mesh.colors.empty() ? engine::Color::White() : mesh.colors[i];
        out.vertices.push_back(v);
    }
    for (int i : mesh.triangles) out.indices.push_back(base + i);
}

engine::Bounds MeshRenderer::PlacedBounds(const Mesh& mesh, engine::Vector3 position, engine::Quaternion rotation,
                                          engine::Vector3 scale) {
    const auto place = [&](engine::Vector3 v) { return position + rotation.Rotate(engine::Vector3::Scale(v, scale)); };
    if (mesh.bounds) {
        // The given box's eight corners, placed: the box around them holds the placed mesh.
        const engine::Vector3 lo = mesh.bounds->Min();
        const engine::Vector3 hi = mesh.bounds->Max();
        engine::Bounds placed{place(lo), {}};
        for (int corner = 1; corner < 8; ++corner) {
            // Each bit of the counter picks the high or low side of one axis: 5 is binary 101, so
            // high x, low y, high z. Corner 0 is the starting point above.
            placed.Encapsulate(place({(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                                      (corner & 4) != 0 ? hi.z : lo.z}));
        }
        return placed;
    }
    // Without vertices the box is a point at the object's position.
    if (mesh.vertices.empty()) return {position, {}};
    engine::Bounds bounds{place(mesh.vertices.front()), {}};
    for (const auto& v : mesh.vertices) bounds.Encapsulate(place(v));
    return bounds;
}

void MeshRenderer::BuildGeometry(Geometry& out) const {
    const engine::Transform& t = GetTransform();
    AppendMesh(CurrentMesh(), t.Position(), t.Rotation(), t.LossyScale(), out);
}

engine::Bounds MeshRenderer::WorldBounds() const {
    const engine::Transform& t = GetTransform();
    return PlacedBounds(CurrentMesh(), t.Position(), t.Rotation(), t.LossyScale());
}

}  // namespace render
