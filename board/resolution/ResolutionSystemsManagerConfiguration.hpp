#pragma once
// Which board rules a level runs, in which order: three lists of classes, stored as lists of full
// class names ("KQ.Lib.Rack.Systems.ColorMatchingSystem, KQ.Lib", the text after the comma ignored)
// and resolved through the closed class registry after loading.
#include <optional>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::rack::systems {

class ResolutionSystemsManagerConfiguration {
public:
    std::vector<std::string> activeSystemsSerialized;
    std::vector<std::string> passiveSystemsSerialized;
    std::vector<std::string> cleanupPassiveSystemsSerialized;

    // The resolved classes, in stored order (filled by ResolveSystems).
    std::vector<registry::TypeId> ActiveSystems;
    std::vector<registry::TypeId> PassiveSystems;
    std::vector<registry::TypeId> CleanupPassiveSystems;

    // Resolves the three stored lists. Every name must name a registered resolution system; on the
    // first that does not, the lists are left as they were, error says which name and why, and the
    // result is false.
    bool ResolveSystems(const registry::ClassRegistry& registry, std::string& error);
    // Writes the class lists back as full names, before saving.
    void WriteSystemNames(const registry::ClassRegistry& registry);
};

QB_JSON_RECORD(ResolutionSystemsManagerConfiguration, activeSystemsSerialized, passiveSystemsSerialized,
               cleanupPassiveSystemsSerialized)

}  // namespace kq::lib::rack::systems
