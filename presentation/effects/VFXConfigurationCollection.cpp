/*
 * Turns the effect entries read from the asset into two lookup lists, one keyed by effect class
 * and one by PrefabPool, and answers queries against them. OnAfterLoad has to run before GetConfig
 * or NeededFor can give a useful answer, since it fills both lists and resolves the tag names. The
 * lists hold positions in the public arrays, so reordering or shrinking an array calls for another
 * OnAfterLoad.
 */
#include "presentation/effects/VFXConfigurationCollection.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

bool VFXConfiguration::NeededFor(const std::unordered_set<std::type_index>& tags) const {
    // The raw names are tested, not the resolved set: an entry whose one tag resolves to no class
    // has an empty set, yet it isn't taken as always pooled, and the search below returns false.
    if (usedByEntities.empty()) return true;
    return std::any_of(usedByEntitiesTypes_.begin(), usedByEntitiesTypes_.end(),
                       [&tags](const std::type_index& tag) { return tags.contains(tag); });
}

void VFXConfiguration::ResolveTags(const lib::registry::ClassRegistry& registry) {
    usedByEntitiesTypes_.clear();
    for (const std::string& name : usedByEntities) {
        if (const auto type = registry.Resolve(name)) usedByEntitiesTypes_.insert(*type);
    }
}

void VFXConfigurationCollection::OnAfterLoad(const lib::registry::ClassRegistry& registry) {
    typed_.clear();
    simple_.clear();
    typed_.reserve(vfxConfigs.size());
    simple_.reserve(simpleVfxConfigs.size());
    for (std::size_t i = 0; i < vfxConfigs.size(); ++i) {
        VfxConfigPair& pair = vfxConfigs[i];
        pair.config.ResolveTags(registry);
        const auto type = registry.Resolve(pair.type);
        if (!type) {
            engine::Log::Error("VFXConfigurationCollection: the effect class " + pair.type + " is not known; skipped");
            continue;
        }
        // GetConfig sees the keys added so far, which is how a second entry for a class is caught.
        // An unknown class adds no key, so listing it twice logs two errors and doesn't throw.
        if (GetConfig(*type) != nullptr) throw std::runtime_error("VFXConfigurationCollection: " + pair.type + " is configured twice");
        typed_.emplace_back(*type, i);
    }
    for (std::size_t i = 0; i < simpleVfxConfigs.size(); ++i) {
        PrefabConfigPair& pair = simpleVfxConfigs[i];
        pair.config.ResolveTags(registry);
        if (GetConfig(pair.prefabPool) != nullptr) {
            throw std::runtime_error("VFXConfigurationCollection: " + std::string(engine::EnumNames<PrefabPool>::Name(pair.prefabPool)) +
                                     " is configured twice");
        }
        simple_.emplace_back(pair.prefabPool, i);
    }
}

const VFXConfiguration* VFXConfigurationCollection::GetConfig(std::type_index poolType) const {
    for (const auto& [type, index] : typed_) {
        if (type == poolType) return &vfxConfigs[index].config;
    }
    return nullptr;
}

const VFXConfiguration* VFXConfigurationCollection::GetConfig(PrefabPool prefabPool) const {
    for (const auto& [pool, index] : simple_) {
        if (pool == prefabPool) return &simpleVfxConfigs[index].config;
    }
    return nullptr;
}

}  // namespace kq::qb::bubbleshooter
