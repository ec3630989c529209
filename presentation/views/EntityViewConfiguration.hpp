#pragma once
// The view configuration of an entity kind: the template its views are made from and the sizes of
// its view pool; each kind derives its own class. The collection maps tag classes (as they are
// named in data) to the configuration of their kind.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/MemoryPoolSettings.hpp"

namespace kq::qb::bubbleshooter {

class EntityViewConfiguration : public lib::configuration::IAssetConfiguration {
public:
    std::string prefab;  // template asset name; its root carries the kind's view component
    di::MemoryPoolSettings memoryPoolSettings;

    const std::string& Prefab() const { return prefab; }
    const di::MemoryPoolSettings& MemoryPoolSettings() const { return memoryPoolSettings; }
};

struct EntityViewPair {
    std::string tag;  // the full class name of a tag component
    std::shared_ptr<EntityViewConfiguration> config;
};

class EntityViewConfigurationCollection : public lib::configuration::IAssetConfiguration {
public:
    std::vector<EntityViewPair> viewConfigs;

    // Builds the cache from viewConfigs in order, resolving tags through the registry. A tag naming
    // no registered class is skipped with a warning; a tag given twice keeps the first entry and
    // fails the load (false, logged).
    bool OnAfterLoad(const lib::registry::ClassRegistry& registry);

    // The entry of the entity's tag class; none (logged, naming the tag) for an entity without a
    // tag or a tag without an entry.
    const EntityViewConfiguration* GetConfig(const lib::rack::HexCellEntity& entity) const;
    const EntityViewConfiguration* GetConfig(std::type_index tagType) const;

private:
    std::unordered_map<std::type_index, std::shared_ptr<EntityViewConfiguration>> viewConfigCache_;
};

}  // namespace kq::qb::bubbleshooter
