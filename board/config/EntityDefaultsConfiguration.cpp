/*
 * Turns the configured list of entity kinds into two tables keyed by tag class: one keeps the
 * component models, the other the components made from them. Deserialize has to run before
 * GetComponents, which finds nothing until then.
 */
#include "board/config/EntityDefaultsConfiguration.hpp"

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

void EntityDefaultsConfiguration::Deserialize(const lib::registry::ClassRegistry& classes) {
    if (!dict_.empty()) return;
    for (const EntityData& data : entities) {
        const std::optional<lib::registry::TypeId> tag = classes.Resolve(data.Tag);
        if (!tag) {
            engine::Log::Warning("Entity defaults: unknown tag " + data.Tag + " skipped");
            continue;
        }
        // emplace leaves an existing entry alone, so a repeated tag adds nothing to either table.
        if (!dictJson_.emplace(*tag, data.ComponentModels).second) {
            engine::Log::Warning("Entity defaults: tag " + data.Tag + " listed twice; the first entry stays");
            continue;
        }
        // The entry is made even if no model resolves, so the guard at the top still stops later
        // calls.
        std::vector<ComponentPtr>& components = dict_[*tag];
        for (const level::EntityComponentModel& model : data.ComponentModels) {
            if (ComponentPtr component = model.Deserialize(classes)) components.push_back(std::move(component));
        }
    }
}

const std::vector<level::EntityComponentModel>* EntityDefaultsConfiguration::GetComponents(
    const lib::rack::components::ITagComponent* tag) const {
    if (tag == nullptr) return nullptr;
    const auto found = dictJson_.find(lib::registry::TypeIdOfObject(*tag));
    return found == dictJson_.end() ? nullptr : &found->second;
}

}  // namespace kq::qb::bubbleshooter
