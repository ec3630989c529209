#pragma once
// The default components of each kind of board entity, keyed by the full class name of the kind's
// tag. The tables by tag class are built once from `entities`; entries whose tag names no
// registered class, and models whose component does not resolve, are skipped there.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"
#include "board/levelfile/EntityComponentModel.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class EntityData {
public:
    std::string Tag;
    std::vector<level::EntityComponentModel> ComponentModels;
};
QB_JSON_RECORD(EntityData, Tag, ComponentModels)

class EntityDefaultsConfiguration {
public:
    using ComponentPtr = std::shared_ptr<lib::rack::components::IComponent>;

    std::vector<EntityData> entities;

    // Builds the tables when they are empty (the asset being enabled); later calls do nothing.
    void Deserialize(const lib::registry::ClassRegistry& classes);

    // The component models listed for the tag's exact class; null for no tag or no entry.
    const std::vector<level::EntityComponentModel>* GetComponents(const lib::rack::components::ITagComponent* tag) const;

    // The components made once from the models, by tag class (models that resolve only).
    const std::unordered_map<lib::registry::TypeId, std::vector<ComponentPtr>>& Dict() const { return dict_; }

private:
    std::unordered_map<lib::registry::TypeId, std::vector<level::EntityComponentModel>> dictJson_;
    std::unordered_map<lib::registry::TypeId, std::vector<ComponentPtr>> dict_;
};
QB_JSON_RECORD(EntityDefaultsConfiguration, entities)

}  // namespace kq::qb::bubbleshooter
