#pragma once
// Draws that belong to no renderer: one mesh at many transforms through one material, drawn by
// every camera that draws the layer in the next frame the frame renderer draws, then forgotten.
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Mesh.hpp"

namespace render {

struct InstanceTransform {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    engine::Vector3 scale = engine::Vector3::One();
};

struct InstancedDraw {
    MeshHandle mesh;
    MaterialHandle material;
    std::vector<InstanceTransform> instances;
    MaterialPropertyBlock block;
    int layer = 0;
};

class Graphics {
public:
    static void DrawMeshInstanced(MeshHandle mesh, MaterialHandle material, std::vector<InstanceTransform> instances,
                                  int layer, const MaterialPropertyBlock* block = nullptr);
    // The draws queued for the coming frame.
    static const std::vector<InstancedDraw>& Pending();
    // Drops the queued draws (the frame renderer after a frame).
    static void ClearPending();
};

}  // namespace render
