#pragma once
// The typed pool of one effect class: each spawn places the effect at the world position, then
// under the parent keeping that position, and starts a new spawn lifetime; each return ends the
// lifetime, calls the effect's ResetView and puts it back, inactive, under its group.
#include "presentation/effects/VFXViewBehaviour.hpp"
#include "presentation/views/GameObjectsPool.hpp"

namespace kq::qb::bubbleshooter {

class VFXPool final : public GameObjectsPool<VFXViewBehaviour> {
public:
    using GameObjectsPool::GameObjectsPool;

protected:
    void Reinitialize(engine::Vector3 position, engine::Transform* parent, VFXViewBehaviour& item) override {
        engine::Transform& transform = item.GetTransform();
        transform.SetPosition(position);
        transform.SetParent(parent, true);
    }
    void OnSpawned(VFXViewBehaviour& item) override {
        item.BeginSpawn();
        GameObjectsPool::OnSpawned(item);
    }
    void OnDespawned(VFXViewBehaviour& item) override {
        item.EndSpawn();
        item.ResetView();
        GameObjectsPool::OnDespawned(item);
    }
};

}  // namespace kq::qb::bubbleshooter
