/*
 * Builds the shadow ellipse as a fan of triangles around a centre that follows the receiver, or
 * the projector itself when there is none. Geometry and bounds both start from ShadowCentre, so
 * they agree.
 */
#include "platform/render/ShadowProjector.hpp"

#include <cmath>

#include "platform/engine/Transform.hpp"

namespace render {

void ShadowProjector::SetReceiver(engine::Transform* receiver) {
    receiver_ = receiver;
    // The token is taken along with the pointer, so ShadowCentre can tell that the receiver has
    // gone before it follows the pointer.
    receiverAlive_ = receiver == nullptr ? engine::LifetimeToken{} : receiver->Token();
}

engine::Vector3 ShadowProjector::ShadowCentre() const {
    if (receiver_ != nullptr && receiverAlive_.Alive()) return receiver_->Position();
    return GetTransform().Position();
}

void ShadowProjector::BuildGeometry(Geometry& out) const {
    const engine::Vector3 centre = ShadowCentre();
    // Other geometry may already be in out, so the indices count from here.
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back({centre, shadowColor_, {0.5f, 0.5f}});
    engine::Color rim = shadowColor_;
    // Same colour with zero alpha, so the shadow fades out towards the rim.
    rim.a = 0.0f;
    constexpr float TwoPi = 6.28318531f;
    for (int i = 0; i < Segments; ++i) {
        const float angle = TwoPi * static_cast<float>(i) / static_cast<float>(Segments);
        const float c = std::cos(angle), s = std::sin(angle);
        out.vertices.push_back(
            {{centre.x + 0.5f * size_.x * c, centre.y + 0.5f * size_.y * s, centre.z}, rim, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < Segments; ++i) {
        out.indices.push_back(base);
        out.indices.push_back(base + 1 + i);
        // The modulo closes the ring: with base 10 the last triangle is 10, 34, 11.
        out.indices.push_back(base + 1 + (i + 1) % Segments);
    }
}

engine::Bounds ShadowProjector::WorldBounds() const {
    const engine::Vector3 centre = ShadowCentre();
    return {centre, {0.5f * size_.x, 0.5f * size_.y, 0.0f}};
}

}  // namespace render
