/*
 * Turns the loaded list of tag names and configurations into a map keyed by class, then answers
 * lookups from that map. OnAfterLoad has to run first; until then each lookup logs an error and
 * returns null.
 */
#include "presentation/views/EntityViewConfiguration.hpp"

#include "foundation/fsm/ClassName.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

bool EntityViewConfigurationCollection::OnAfterLoad(const lib::registry::ClassRegistry& registry) {
    // Makes a repeated load start from nothing, so old entries do not count as duplicates.
    viewConfigCache_.clear();
    viewConfigCache_.reserve(viewConfigs.size());
    bool ok = true;
    for (const EntityViewPair& pair : viewConfigs) {
        const auto tag = registry.Resolve(pair.tag);
        if (!tag) {
            engine::Log::Warning("EntityViewConfigurationCollection: the tag " + pair.tag + " names no class; skipped");
            continue;
        }
        // With the entries A, B, A the cache ends up with two, the first A is kept and the result
        // is false.
        if (!viewConfigCache_.emplace(*tag, pair.config).second) {
            engine::Log::Error("EntityViewConfigurationCollection: the tag " + pair.tag + " has two entries");
            ok = false;
        }
    }
    return ok;
}

const EntityViewConfiguration* EntityViewConfigurationCollection::GetConfig(const lib::rack::HexCellEntity& entity) const {
    const auto tag = entity.GetTagComponent();
    if (!tag) {
        engine::Log::Error("EntityViewConfigurationCollection: the entity has no tag component, so it has no view configuration");
        return nullptr;
    }
    return GetConfig(lib::registry::TypeIdOfObject(*tag));
}

const EntityViewConfiguration* EntityViewConfigurationCollection::GetConfig(std::type_index tagType) const {
    const auto it = viewConfigCache_.find(tagType);
    // An entry whose configuration pointer is null counts as missing.
    if (it == viewConfigCache_.end() || !it->second) {
        engine::Log::Error("EntityViewConfigurationCollection: no view configuration for the tag " +
                           lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(tagType)));
        return nullptr;
    }
    return it->second.get();
}

}  // namespace kq::qb::bubbleshooter
