/*
 * Keeps one process-wide queue of instanced draws: DrawMeshInstanced adds to it, Pending lends it
 * out by reference and ClearPending empties it.
 */
#include "platform/render/Graphics.hpp"

namespace render {
namespace {
std::vector<InstancedDraw>& Queue() {
    static std::vector<InstancedDraw> queue;
    return queue;
}
}  // namespace

void Graphics::DrawMeshInstanced(MeshHandle mesh, MaterialHandle material, std::vector<InstanceTransform> instances,
                                 int layer, const MaterialPropertyBlock* block) {
    if (!mesh || instances.empty()) return;
    // The block is copied, so the caller may change or drop its own afterwards.
    Queue().push_back({std::move(mesh), std::move(material), std::move(instances),
                       block != nullptr ? *block : MaterialPropertyBlock{}, layer});
}

const std::vector<InstancedDraw>& Graphics::Pending() { return Queue(); }

void Graphics::ClearPending() { Queue().clear(); }

}  // namespace render
