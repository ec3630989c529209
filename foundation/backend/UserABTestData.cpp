/*
 * ResolveClasses turns the entries' class names into type ids and must run before
 * UserABTestData::ApplyToConfig, which does nothing for a type missing from Classes and otherwise
 * offers the configuration to each entry.
 */
#include "foundation/backend/UserABTestData.hpp"

#include <algorithm>

#include "platform/engine/Log.hpp"

namespace kq::lib::backend {

void ABTestConfiguration::ApplyToConfig(configuration::IConfiguration& config,
                                        const registry::ClassRegistry& registry) const {
    const auto type = registry.Resolve(item_class);
    // Each entry is offered the object, so one for another class, even a base class, leaves
    // quietly here.
    if (!type || *type != registry::TypeIdOfObject(config)) return;
    // Bad text gives a discarded value instead of a throw, so the remaining entries still run.
    const auto values = serialization::Json::parse(valuesJson, nullptr, false);
    std::string error;
    if (values.is_discarded()) {
        error = "the values are not valid JSON";
    } else if (registry.Read<configuration::IConfiguration>(values, config, error)) {
        return;
    }
    engine::Log::Error("A/B entry " + uid + " for " + item_class + " not applied: " + error);
}

void UserABTestData::ResolveClasses(const registry::ClassRegistry& registry) {
    Classes.clear();
    for (const auto& entry : configurations) {
        const auto type = registry.Resolve(entry.item_class);
        // Two entries for one class add its id once; both are still applied.
        if (type && !NamesClass(*type)) Classes.push_back(*type);
    }
}

bool UserABTestData::NamesClass(registry::TypeId type) const {
    return std::find(Classes.begin(), Classes.end(), type) != Classes.end();
}

void UserABTestData::ApplyToConfig(registry::TypeId type, configuration::IConfiguration& config,
                                   const registry::ClassRegistry& registry) const {
    if (!NamesClass(type)) return;
    for (const auto& entry : configurations) entry.ApplyToConfig(config, registry);
}

}  // namespace kq::lib::backend
