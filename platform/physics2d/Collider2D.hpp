#pragma once
// Collider components: a scene object's circle or box in a physics2d::World, at the object's world
// position (x, y) plus an offset, on the object's layer. The collider is in the world while it is
// enabled on an active object and attached to a world; Sync follows a moved object or a changed
// layer. Templates name them "Physics2D.CircleCollider2D" (fields "radius", "offset") and
// "Physics2D.BoxCollider2D" (fields "size", "offset").
#include <optional>

#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Math.hpp"
#include "platform/physics2d/World.hpp"

namespace physics2d {

class Collider2D : public engine::Component {
public:
    // The world the collider lives in (not owned; null: none). Moves an enabled collider across.
    void AttachTo(World* world);
    World* AttachedWorld() const { return world_; }

    engine::Vector2 Offset() const { return offset_; }
    void SetOffset(engine::Vector2 offset);

    // The collider's id in its world while it is in one.
    std::optional<ColliderId> Id() const { return id_; }
    // Places the collider at the object's current world position and layer.
    void Sync();

protected:
    // The shape centred at `center`.
    virtual Shape ShapeAt(engine::Vector2 center) const = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Enter();
    void Leave();

    World* world_ = nullptr;
    std::optional<ColliderId> id_;
    engine::Vector2 offset_;
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    Shape ShapeAt(engine::Vector2 center) const override { return Circle{center, radius_}; }

private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
public:
    engine::Vector2 Size() const { return size_; }
    void SetSize(engine::Vector2 size);

protected:
    Shape ShapeAt(engine::Vector2 center) const override { return Box{center, size_}; }

private:
    engine::Vector2 size_{1.0f, 1.0f};
};

void RegisterColliderComponents(engine::ComponentRegistry& registry);

}  // namespace physics2d
