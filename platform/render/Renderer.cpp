/*
 * Keeps the list of enabled renderers and tests whether one falls inside a camera's view. OnEnable
 * appends to the list and OnDisable removes from it, so its order is the order of enabling, which
 * LiveRenderers passes on.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/render/Camera.hpp"

namespace render {
namespace {
std::vector<engine::ObjectRef<Renderer>>& Live() {
    static std::vector<engine::ObjectRef<Renderer>> renderers;
    return renderers;
}
}  // namespace

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    const engine::Bounds bounds = WorldBounds();
    const engine::Vector3 lo = bounds.Min();
    const engine::Vector3 hi = bounds.Max();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    // Each bit of corner picks the high or low side of one axis: corner 5 (binary 101) is hi.x,
    // lo.y, hi.z. The eight projected points give a box in viewport space.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 p{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
        const engine::Vector3 v = camera.WorldToViewportPoint(p);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    if (maxZ < camera.NearClipPlane() || minZ > camera.FarClipPlane()) return false;
    // A box reaching behind a perspective camera projects inside out: count it as seen.
    if (!camera.Orthographic() && minZ <= 0.0f) return true;
    // The view spans 0 to 1 on both axes, and a box that only touches an edge counts as seen.
    return maxX >= 0.0f && minX <= 1.0f && maxY >= 0.0f && minY <= 1.0f;
}

bool Renderer::IsVisible() const {
    const int layer = GetGameObject().Layer();
    for (const Camera* camera : Camera::AllCameras()) {
        if (camera->Draws(layer) && IsVisibleFrom(*camera)) return true;
    }
    return false;
}

std::vector<Renderer*> Renderer::LiveRenderers() {
    auto& live = Live();
    // Drops references whose renderer is gone before they are followed below; erase_if keeps the
    // order of the rest.
    std::erase_if(live, [](const auto& r) { return !r; });
    std::vector<Renderer*> all;
    all.reserve(live.size());
    for (const auto& r : live) {
        if (r->IsActiveAndEnabled()) all.push_back(r.Get());
    }
    return all;
}

// A renderer enabled again goes to the end, behind those that stayed enabled.
void Renderer::OnEnable() { Live().emplace_back(this); }

void Renderer::OnDisable() {
    std::erase_if(Live(), [this](const auto& r) { return r.Get() == this || !r; });
}

}  // namespace render
