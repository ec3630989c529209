#pragma once
// A scene component that spawns a template at its own place, as its child: when it is created,
// each time it is enabled, or only on Spawn(), as its spawn time says.
#include <memory>

#include "foundation/engine/ITemplateFactory.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Template.hpp"

namespace kq::lib::utils {

class PrefabImporter : public engine::Component {
public:
    enum class SpawnTime { OnAwake = 0, OnEnable = 1, Manual = 2 };

    void Inject(ITemplateFactory& assetFactory) { assetFactory_ = &assetFactory; }

    SpawnTime spawnTime = SpawnTime::OnAwake;
    void SetPrefab(std::shared_ptr<const engine::Template> prefab) { prefab_ = std::move(prefab); }

    // Instantiates the template here; logs "Missing prefab!" without one.
    void Spawn();
    // The instance made last, while it lives.
    engine::GameObject* LastSpawned() const { return lastSpawned_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::shared_ptr<const engine::Template> prefab_;
    ITemplateFactory* assetFactory_ = nullptr;
    engine::ObjectRef<engine::GameObject> lastSpawned_;
};

}  // namespace kq::lib::utils
