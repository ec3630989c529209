#include "level/highlighting/HighlightSystemsConfiguration.hpp"

namespace kq::lib::bubbleshooter::highlighting {

std::vector<std::optional<registry::TypeId>> HighlightSystemsConfiguration::HighlightSystems(
    const registry::ClassRegistry& registry) const {
    std::vector<std::optional<registry::TypeId>> systems;
    systems.reserve(highlightSystemsSerialized.size());
    for (const std::string& name : highlightSystemsSerialized) {
        systems.push_back(registry.Resolve(name));
    }
    return systems;
}

void HighlightSystemsConfiguration::SetHighlightSystems(const std::vector<registry::TypeId>& systems,
                                                        const registry::ClassRegistry& registry) {
    highlightSystemsSerialized.clear();
    for (const registry::TypeId& type : systems) {
        const std::string* name = registry.NameOf(type);
        highlightSystemsSerialized.push_back(name ? *name : std::string());
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting
