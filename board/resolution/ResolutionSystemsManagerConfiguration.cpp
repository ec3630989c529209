/*
 * Converts the stored class names to class ids through the registry, and back before saving. Both
 * directions keep list order, which is the order the rules are later made in. Resolving works on
 * local lists and assigns the members only after all three succeed.
 */
#include "board/resolution/ResolutionSystemsManagerConfiguration.hpp"

#include "board/resolution/ResolutionSystemRegistration.hpp"

namespace kq::lib::rack::systems {
namespace {

// Stops at the first bad name with types partly filled: for names A, B, C where B is unknown,
// types holds only A. The caller must therefore discard types on false.
bool ResolveList(const registry::ClassRegistry& registry, const char* listName,
                 const std::vector<std::string>& names, std::vector<registry::TypeId>& types, std::string& error) {
    types.clear();
    for (const std::string& name : names) {
        const std::optional<registry::TypeId> type = registry.Resolve(name);
        if (!type) {
            error = std::string("ResolutionSystemsManagerConfiguration: ") + listName + " names \"" + name +
                    "\", which is no registered class";
            return false;
        }
        if (!IsRegisteredResolutionSystem(registry, *type)) {
            error = std::string("ResolutionSystemsManagerConfiguration: ") + listName + " names \"" + name +
                    "\", which is not a resolution system";
            return false;
        }
        types.push_back(*type);
    }
    return true;
}

std::vector<std::string> Names(const registry::ClassRegistry& registry, const std::vector<registry::TypeId>& types) {
    std::vector<std::string> names;
    names.reserve(types.size());
    for (const registry::TypeId& type : types) {
        const std::string* name = registry.NameOf(type);
        // A class without a registered name yields an empty string instead of being skipped, so
        // names and types keep matching positions.
        names.push_back(name ? *name : std::string());
    }
    return names;
}

}  // namespace

bool ResolutionSystemsManagerConfiguration::ResolveSystems(const registry::ClassRegistry& registry,
                                                           std::string& error) {
    std::vector<registry::TypeId> active, passive, cleanup;
    // The chain short-circuits: a bad active name leaves the passive and cleanup lists unread, so
    // error describes just one name.
    if (!ResolveList(registry, "activeSystemsSerialized", activeSystemsSerialized, active, error) ||
        !ResolveList(registry, "passiveSystemsSerialized", passiveSystemsSerialized, passive, error) ||
        !ResolveList(registry, "cleanupPassiveSystemsSerialized", cleanupPassiveSystemsSerialized, cleanup, error)) {
        return false;
    }
    ActiveSystems = std::move(active);
    PassiveSystems = std::move(passive);
    CleanupPassiveSystems = std::move(cleanup);
    return true;
}

void ResolutionSystemsManagerConfiguration::WriteSystemNames(const registry::ClassRegistry& registry) {
    activeSystemsSerialized = Names(registry, ActiveSystems);
    passiveSystemsSerialized = Names(registry, PassiveSystems);
    cleanupPassiveSystemsSerialized = Names(registry, CleanupPassiveSystems);
}

}  // namespace kq::lib::rack::systems
