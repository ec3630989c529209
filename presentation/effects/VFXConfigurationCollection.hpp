#pragma once
// The pooled effects of the level: typed effects by their class, plain ones by PrefabPool, each
// with its template, its pool sizes and the tag classes whose presence on the board needs it (none
// listed: always pooled). Class names in the data resolve through the game's closed registry once
// the asset is read; a key given twice fails the load.
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/serialization/MemoryPoolSettingsRecord.hpp"
#include "platform/di/MemoryPoolSettings.hpp"
#include "presentation/effects/PrefabPool.hpp"

namespace kq::qb::bubbleshooter {

class VFXConfiguration {
public:
    std::string prefab;  // template asset name
    di::MemoryPoolSettings memoryPoolSettings;
    std::vector<std::string> usedByEntities;  // full class names of tag components

    // Resolved from usedByEntities after loading; a name of no class adds nothing.
    const std::unordered_set<std::type_index>& UsedByEntities() const { return usedByEntitiesTypes_; }
    // True when the effect is always pooled or one of its tags is among `tags`.
    bool NeededFor(const std::unordered_set<std::type_index>& tags) const;
    void ResolveTags(const lib::registry::ClassRegistry& registry);

private:
    std::unordered_set<std::type_index> usedByEntitiesTypes_;
};
QB_JSON_RECORD(VFXConfiguration, prefab, memoryPoolSettings, usedByEntities)

struct VfxConfigPair {
    std::string type;  // full class name of an effect class
    VFXConfiguration config;
};
QB_JSON_RECORD(VfxConfigPair, type, config)

struct PrefabConfigPair {
    PrefabPool prefabPool = PrefabPool::GrulkPowerVfx;
    VFXConfiguration config;
};
QB_JSON_RECORD(PrefabConfigPair, prefabPool, config)

class VFXConfigurationCollection final : public lib::configuration::IAssetConfiguration {
public:
    std::vector<VfxConfigPair> vfxConfigs;
    std::vector<PrefabConfigPair> simpleVfxConfigs;

    // Rebuilds both dictionaries from the arrays, in array order. A type naming no class is
    // skipped with an error; a class or PrefabPool given twice throws std::runtime_error (the
    // asset cannot be loaded).
    void OnAfterLoad(const lib::registry::ClassRegistry& registry);

    // The resolved keys in array order, each with the index of its entry in the array.
    const std::vector<std::pair<std::type_index, std::size_t>>& VFXConfigs() const { return typed_; }
    const std::vector<std::pair<PrefabPool, std::size_t>>& SimpleVfxConfig() const { return simple_; }
    // The entry, or null.
    const VFXConfiguration* GetConfig(std::type_index poolType) const;
    const VFXConfiguration* GetConfig(PrefabPool prefabPool) const;

private:
    // Indices, not pointers, so that a copy of the asset stays sound.
    std::vector<std::pair<std::type_index, std::size_t>> typed_;
    std::vector<std::pair<PrefabPool, std::size_t>> simple_;
};
QB_JSON_RECORD(VFXConfigurationCollection, vfxConfigs, simpleVfxConfigs)

}  // namespace kq::qb::bubbleshooter
