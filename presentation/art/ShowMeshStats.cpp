/*
 * Counts the vertices of the renderer's current mesh each time it is asked, so a mesh swapped
 * later is counted too.
 */
#include "presentation/art/ShowMeshStats.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::lib::tools::animationtotexture {

std::string ShowMeshStats::GetMeshInfo() const { return Format("Vertex count : {0}", GetVertexCount(filter.Get())); }

int ShowMeshStats::GetVertexCount(const render::MeshRenderer* filter) {
    if (filter == nullptr || !filter->GetMesh()) return 0;
    return static_cast<int>(filter->GetMesh()->vertices.size());
}

void ShowMeshStats::Update() {
    // The search happens once, found or not; a filter assigned later still works.
    if (looked_) return;
    looked_ = true;
    if (!filter) {
        if (auto* found = GetGameObject().GetComponent<render::MeshRenderer>()) filter = found->Ref<render::MeshRenderer>();
    }
}

}  // namespace kq::lib::tools::animationtotexture
