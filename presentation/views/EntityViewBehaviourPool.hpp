#pragma once
// The pool of one entity kind's views: spawned without arguments (the view's Init places it),
// reset (ResetView) before it goes back, inactive, under its group object.
#include "platform/engine/Math.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/GameObjectsPool.hpp"

namespace kq::qb::bubbleshooter {

class EntityViewBehaviourPool final : public GameObjectsPool<EntityViewBehaviour> {
public:
    using GameObjectsPool<EntityViewBehaviour>::GameObjectsPool;

    // An active view, still under its group; null (logged by the pool) when the pool cannot give one.
    EntityViewBehaviour* Spawn();
    using GameObjectsPool<EntityViewBehaviour>::Despawn;

protected:
    void Reinitialize(engine::Vector3 position, engine::Transform* parent, EntityViewBehaviour& view) override;
    void OnDespawned(EntityViewBehaviour& view) override;
};

}  // namespace kq::qb::bubbleshooter
