#pragma once
// Draws a mesh (a unit quad unless one is given) at the object's transform through its shared
// material and property block.
#include "platform/render/Mesh.hpp"
#include "platform/render/Renderer.hpp"

namespace render {

class MeshRenderer : public Renderer {
public:
    const MeshHandle& GetMesh() const { return mesh_; }
    void SetMesh(MeshHandle mesh) { mesh_ = std::move(mesh); }

    void BuildGeometry(Geometry& out) const override;
    engine::Bounds WorldBounds() const override;

    // Appends the mesh's triangles placed by the matrix of a transform (position, rotation,
    // scale); shared with the instanced draw. An invalid mesh adds nothing.
    static void AppendMesh(const Mesh& mesh, engine::Vector3 position, engine::Quaternion rotation,
                           engine::Vector3 scale, Geometry& out);
    static engine::Bounds PlacedBounds(const Mesh& mesh, engine::Vector3 position, engine::Quaternion rotation,
                                       engine::Vector3 scale);

protected:
    ProgramId DefaultProgram() const override { return ProgramId::Unlit; }

private:
    const Mesh& CurrentMesh() const { return mesh_ ? *mesh_ : *Mesh::Quad(); }
    MeshHandle mesh_;
};

}  // namespace render
