#pragma once
// Builds the effect pools of one level and hands them out by effect kind. CreatePools makes one
// pool per configured effect that the level can need: those listing no tag, and those listing a tag
// present on the board at load. A plain pool's group object is "<PrefabPool name>Pool", a typed
// pool's "<short class name>Pool".
//
// A pool asked for but not configured for this level is a content error: it is logged and the
// caller gets none, so it spawns nothing and goes on (its completions still run).
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/services/IVfxPoolsCreator.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/effects/PrefabPool.hpp"
#include "presentation/effects/VFXConfigurationCollection.hpp"
#include "presentation/effects/VFXPool.hpp"
#include "presentation/views/GameObjectsPool.hpp"

namespace kq::qb::bubbleshooter {

class VFXPoolFactory final : public IVfxPoolsCreator, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<IVfxPoolsCreator, di::IDisposable>;
    using Inject = di::Deps<lib::configuration::ConfigsProvider&, INamedTemplateFactory&, engine::SceneManager&>;
    static constexpr const char* VFX_POOL_PARENT_GAME_OBJECT_SUFFIX = "Pool";
    static constexpr const char* MissingPrefabPoolError =
        "Prefab Pool {0} does not exist. Please make sure to configure them in the VFXConfigurationCollection!";
    static constexpr const char* MissingVfxPoolError =
        "VFX Pool does not exist. Please make sure to configure them in the VFXConfigurationCollection!";

    VFXPoolFactory(lib::configuration::ConfigsProvider& configs, INamedTemplateFactory& templates,
                   engine::SceneManager& scenes);
    ~VFXPoolFactory() override;

    // Builds this level's pools; the rack calls it once, with the tag classes on the board.
    // A pool already made is kept: a second call only adds what the new tags need.
    void CreatePools(const std::unordered_set<std::type_index>& usedEntityTags) override;

    // The pool, or null (logged) when this level has none of that kind.
    GameObjectsPool<engine::Transform>* GetPool(PrefabPool prefabPool);
    VFXPool* GetPool(std::type_index poolType);
    template <class T>
    VFXPool* GetPool() {
        return GetPool(std::type_index(typeid(T)));
    }

    // Ends when the pools are disposed: delayed returns linked to it do nothing afterwards.
    engine::LifetimeToken Link() const { return lifetime_.Token(); }

    // Disposes every pool (its instances are destroyed).
    void Dispose() override;

    const VFXConfigurationCollection* Collection() const { return collection_.get(); }

private:
    GameObjectsPool<engine::Transform>* GetPoolQuiet(PrefabPool prefabPool) const;
    VFXPool* GetPoolQuiet(std::type_index poolType) const;

    std::shared_ptr<VFXConfigurationCollection> collection_;
    INamedTemplateFactory& templates_;
    engine::SceneManager& scenes_;
    std::vector<std::pair<std::type_index, std::unique_ptr<VFXPool>>> vfxViewPools_;
    std::vector<std::pair<PrefabPool, std::unique_ptr<GameObjectsPool<engine::Transform>>>> simpleVfxPools_;
    engine::Lifetime lifetime_;
};

// Registers the collection asset, whose reading resolves the class names it holds.
void RegisterVfxConfigurations(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter
