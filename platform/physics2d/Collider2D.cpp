/*
 * Ties a collider component's enabled state, position and layer to one entry in a World. The
 * stored id is set exactly while the collider is entered there, and Enter, Leave and Sync all test
 * it, so repeated calls are harmless.
 */
#include "platform/physics2d/Collider2D.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"

namespace physics2d {

void Collider2D::AttachTo(World* world) {
    if (world == world_) return;
    // Must come before the pointer changes, since the id belongs to the old world and has to be
    // removed there.
    Leave();
    world_ = world;
    if (IsActiveAndEnabled()) Enter();
}

void Collider2D::SetOffset(engine::Vector2 offset) {
    offset_ = offset;
    Sync();
}

void Collider2D::Sync() {
    // Outside a world there is nothing to update; Enter builds the shape from the current fields
    // later.
    if (!id_ || world_ == nullptr) return;
    const engine::Vector3 p = GetTransform().Position();
    world_->SetShape(*id_, ShapeAt({p.x + offset_.x, p.y + offset_.y}));
    world_->SetLayer(*id_, GetGameObject().Layer());
}

void Collider2D::OnEnable() { Enter(); }
void Collider2D::OnDisable() { Leave(); }
void Collider2D::OnDestroy() { Leave(); }

void Collider2D::Enter() {
    // The id test prevents a second Add when the collider has already entered.
    if (world_ == nullptr || id_) return;
    const engine::Vector3 p = GetTransform().Position();
    id_ = world_->Add(ShapeAt({p.x + offset_.x, p.y + offset_.y}), GetGameObject().Layer());
}

void Collider2D::Leave() {
    if (world_ != nullptr && id_) world_->Remove(*id_);
    id_.reset();
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Sync();
}

void BoxCollider2D::SetSize(engine::Vector2 size) {
    size_ = size;
    Sync();
}

void RegisterColliderComponents(engine::ComponentRegistry& registry) {
    registry.Register<CircleCollider2D>("Physics2D.CircleCollider2D", [](CircleCollider2D& c, const nlohmann::json& f) {
        // The locals start from the collider's current values. Writing back through the setters
        // also syncs a collider that is already in a world.
        float radius = c.Radius();
        engine::Vector2 offset = c.Offset();
        engine::ReadField(f, "radius", radius);
        engine::ReadField(f, "offset", offset);
        c.SetRadius(radius);
        c.SetOffset(offset);
    });
    registry.Register<BoxCollider2D>("Physics2D.BoxCollider2D", [](BoxCollider2D& c, const nlohmann::json& f) {
        engine::Vector2 size = c.Size();
        engine::Vector2 offset = c.Offset();
        engine::ReadField(f, "size", size);
        engine::ReadField(f, "offset", offset);
        c.SetSize(size);
        c.SetOffset(offset);
    });
}

}  // namespace physics2d
