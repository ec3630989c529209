/*
 * Hands out views with neutral scale and rotation, and unbinds a view before the base pool takes
 * it back.
 */
#include "presentation/views/EntityViewBehaviourPool.hpp"

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

EntityViewBehaviour* EntityViewBehaviourPool::Spawn() {
    if (EntityViewBehaviour* item = TrySpawn(engine::Vector3{}, nullptr)) return item;
    engine::Log::Error("EntityViewBehaviourPool: no view could be spawned from \"" + Factory().Prefab() + "\"");
    return nullptr;
}

void EntityViewBehaviourPool::Reinitialize(engine::Vector3, engine::Transform*, EntityViewBehaviour& view) {
    // The view stays under its group until its Init or a launcher slot places it.
    engine::Transform& transform = view.GetGameObject().GetTransform();
    // Undoes scaling and turning left from the previous use, which ResetView in the base view does
    // not touch.
    transform.SetLocalScale(engine::Vector3::One());
    transform.SetRotation(engine::Quaternion::Identity());
}

void EntityViewBehaviourPool::OnDespawned(EntityViewBehaviour& view) {
    // The call is virtual, so a kind's own clean-up runs here too.
    view.ResetView();
    GameObjectsPool<EntityViewBehaviour>::OnDespawned(view);
}

}  // namespace kq::qb::bubbleshooter
