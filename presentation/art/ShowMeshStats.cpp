#include "presentation/art/ShowMeshStats.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::lib::tools::animationtotexture {

std::string ShowMeshStats::GetMeshInfo() const { return Format("Vertex count : {0}", GetVertexCount(filter.Get())); }

int ShowMeshStats::GetVertexCount(const art::IMeshFilter* filter) {
    if (filter == nullptr) return 0;
    const art::MeshData* mesh = filter->SharedMesh();
    return mesh == nullptr ? 0 : mesh->VertexCount();
}

void ShowMeshStats::Update() {
    if (looked_) return;
    looked_ = true;
    if (!filter) {
        if (auto* found = GetGameObject().GetComponent<art::IMeshFilter>()) filter = found->Ref<art::IMeshFilter>();
    }
}

}  // namespace kq::lib::tools::animationtotexture
