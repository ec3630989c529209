#pragma once
// The mesh slot of an object, as the art tools see it: the component that holds the mesh its
// object draws. The render layer's mesh filter serves it.
#include <memory>

#include "platform/engine/Component.hpp"
#include "presentation/art/MeshData.hpp"

namespace kq::art {

class IMeshFilter : public engine::Component {
public:
    // The mesh the object draws, or null.
    virtual const MeshData* SharedMesh() const = 0;
    // Gives the object its own mesh.
    virtual void SetMesh(std::shared_ptr<const MeshData> mesh) = 0;
};

}  // namespace kq::art
