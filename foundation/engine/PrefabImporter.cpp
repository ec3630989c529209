/*
 * Awake and OnEnable both lead to Spawn, each only for its own spawn time. Spawn needs a prefab
 * and an injected factory, and without either it logs an error and creates nothing.
 */
#include "foundation/engine/PrefabImporter.hpp"

#include "foundation/engine/IEntryStateTriggerReceiver.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::utils {

void PrefabImporter::Awake() {
    if (spawnTime == SpawnTime::OnAwake) Spawn();
}

void PrefabImporter::OnEnable() {
    if (spawnTime == SpawnTime::OnEnable) Spawn();
}

void PrefabImporter::Spawn() {
    if (!prefab_) {
        engine::Log::Error("Missing prefab! (on \"" + GetGameObject().Name() + "\")");
        return;
    }
    if (assetFactory_ == nullptr) {
        engine::Log::Error("PrefabImporter on \"" + GetGameObject().Name() + "\" has no asset factory");
        return;
    }
    engine::Transform& here = GetTransform();
    engine::GameObject& instance = assetFactory_->Instantiate(*prefab_, here.Position(), here.Rotation(), &here);
    // Drops the scale the template brought, so the instance's size follows this object's scale.
    instance.GetTransform().SetLocalScale(engine::Vector3::One());
    if (auto* view = instance.GetComponent<IEntryStateTriggerReceiver>()) {
        view->SetEntryStateTrigger(IEntryStateTriggerReceiver::EnterBubbleShooter);
    }
    // Only the reference is replaced; an earlier instance is not destroyed here.
    lastSpawned_ = instance.Ref();
}

}  // namespace kq::lib::utils
