#pragma once
// Reports the vertex count of its object's mesh, as "Vertex count : {0}".
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "presentation/art/IMeshFilter.hpp"

namespace kq::lib::tools::animationtotexture {

class ShowMeshStats : public engine::Component {
public:
    // The mesh filter of its object; found on the first frame when not set.
    engine::ObjectRef<art::IMeshFilter> filter;

    std::string GetMeshInfo() const;
    // The mesh's vertex count; 0 without a filter or a mesh.
    static int GetVertexCount(const art::IMeshFilter* filter);

protected:
    void Update() override;

private:
    bool looked_ = false;
};

}  // namespace kq::lib::tools::animationtotexture
