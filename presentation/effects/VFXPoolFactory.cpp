/*
 * Creates the level's effect pools from the loaded collection and looks them up by key.
 * CreatePools walks the class entries and then the PrefabPool entries, skips those the given tags
 * don't need, and stores one pool per key; the two GetPool overloads search what it stored. Until
 * CreatePools has run, a request logs an error and gives null. Dispose ends the shared lifetime
 * and destroys the pools, after which pointers handed out earlier must not be used.
 */
#include "presentation/effects/VFXPoolFactory.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

VFXPoolFactory::VFXPoolFactory(lib::configuration::ConfigsProvider& configs, INamedTemplateFactory& templates,
                               engine::SceneManager& scenes)
    : collection_(configs.Get<VFXConfigurationCollection>()), templates_(templates), scenes_(scenes) {}

VFXPoolFactory::~VFXPoolFactory() { Dispose(); }

void VFXPoolFactory::CreatePools(const std::unordered_set<std::type_index>& usedEntityTags) {
    if (!collection_) {
        engine::Log::Error("VFXPoolFactory: there is no VFXConfigurationCollection; no effect is pooled");
        return;
    }
    for (const auto& [type, index] : collection_->VFXConfigs()) {
        const VFXConfiguration& config = collection_->vfxConfigs[index].config;
        // With tags {A}, an entry listing A and B gets a pool, one listing B alone doesn't, and
        // one with an empty list does. The quiet lookup is used because a missing pool is the
        // normal case here and must not be logged as an error.
        if (!config.NeededFor(usedEntityTags) || GetPoolQuiet(type) != nullptr) continue;
        const std::string group = lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(type)) + VFX_POOL_PARENT_GAME_OBJECT_SUFFIX;
        vfxViewPools_.emplace_back(type, di::MakePool<VFXPool>(config.memoryPoolSettings,
                                                               GenericViewFactory<VFXViewBehaviour>(config.prefab, group, templates_, scenes_)));
        vfxViewPools_.back().second->SetTraceName(group);
    }
    for (const auto& [prefabPool, index] : collection_->SimpleVfxConfig()) {
        const VFXConfiguration& config = collection_->simpleVfxConfigs[index].config;
        if (!config.NeededFor(usedEntityTags) || GetPoolQuiet(prefabPool) != nullptr) continue;
        const std::string group =
            lib::Format("{0}{1}", std::string(engine::EnumNames<PrefabPool>::Name(prefabPool)), VFX_POOL_PARENT_GAME_OBJECT_SUFFIX);
        simpleVfxPools_.emplace_back(
            prefabPool, di::MakePool<GameObjectsPool<engine::Transform>>(
                            config.memoryPoolSettings, GenericViewFactory<engine::Transform>(config.prefab, group, templates_, scenes_)));
        simpleVfxPools_.back().second->SetTraceName(group);
    }
}

GameObjectsPool<engine::Transform>* VFXPoolFactory::GetPool(PrefabPool prefabPool) {
    auto* pool = GetPoolQuiet(prefabPool);
    if (pool == nullptr) {
        engine::Log::Error(lib::Format(MissingPrefabPoolError, std::string(engine::EnumNames<PrefabPool>::Name(prefabPool))));
    }
    return pool;
}

VFXPool* VFXPoolFactory::GetPool(std::type_index poolType) {
    auto* pool = GetPoolQuiet(poolType);
    if (pool == nullptr) engine::Log::Error(MissingVfxPoolError);
    return pool;
}

GameObjectsPool<engine::Transform>* VFXPoolFactory::GetPoolQuiet(PrefabPool prefabPool) const {
    for (const auto& [key, pool] : simpleVfxPools_) {
        if (key == prefabPool) return pool.get();
    }
    return nullptr;
}

VFXPool* VFXPoolFactory::GetPoolQuiet(std::type_index poolType) const {
    for (const auto& [key, pool] : vfxViewPools_) {
        if (key == poolType) return pool.get();
    }
    return nullptr;
}

void VFXPoolFactory::Dispose() {
    // The lifetime ends before the pools go: delayed returns linked through Link() hold raw pool
    // pointers, and one that fired after the clear would reach a destroyed pool.
    lifetime_.End();
    vfxViewPools_.clear();
    simpleVfxPools_.clear();
}

void RegisterVfxConfigurations(lib::registry::ClassRegistry& classes) {
    lib::configuration::RegisterConfiguration<VFXConfigurationCollection>(
        classes, "KQ.QB.BubbleShooter.VFXConfigurationCollection",
        lib::configuration::RecordConfigurationBinding<VFXConfigurationCollection>(
            [](VFXConfigurationCollection& collection, const lib::registry::ClassRegistry& registry) {
                // CreatePools iterates the resolved keys, so without this call both key lists
                // would stay empty and no pool would be built.
                collection.OnAfterLoad(registry);
            }));
}

}  // namespace kq::qb::bubbleshooter
