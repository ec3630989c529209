#pragma once
// Reports the vertex count of its object's mesh, as "Vertex count : {0}".
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace kq::lib::tools::animationtotexture {

class ShowMeshStats : public engine::Component {
public:
    // The mesh renderer of its object; found on the first frame when not set.
    engine::ObjectRef<render::MeshRenderer> filter;

    std::string GetMeshInfo() const;
    // The vertex count of the mesh given to the renderer; 0 without a renderer or a mesh.
    static int GetVertexCount(const render::MeshRenderer* filter);

protected:
    void Update() override;

private:
    bool looked_ = false;
};

}  // namespace kq::lib::tools::animationtotexture
