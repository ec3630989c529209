#pragma once
// Which preview rules run for each predicted shot, in order. Stored as the rules' full class names;
// resolved through the closed class registry.
#include <optional>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::bubbleshooter::highlighting {

class HighlightSystemsConfiguration {
public:
    std::vector<std::string> highlightSystemsSerialized{};

    // The classes named by the stored list, in order; a name that resolves to no registered class
    // gives an empty entry (the manager refuses it).
    std::vector<std::optional<registry::TypeId>> HighlightSystems(const registry::ClassRegistry& registry) const;
    // Writes the classes back as their full names, before saving.
    void SetHighlightSystems(const std::vector<registry::TypeId>& systems, const registry::ClassRegistry& registry);
};

QB_JSON_RECORD(HighlightSystemsConfiguration, highlightSystemsSerialized)

}  // namespace kq::lib::bubbleshooter::highlighting
