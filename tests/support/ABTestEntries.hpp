#pragma once
// A/B data for tests: one entry per (configuration class name, values JSON), uids "ab0", "ab1" ...,
// with the classes resolved in the registry.
#include <string>
#include <utility>
#include <vector>

#include "foundation/backend/UserABTestData.hpp"

namespace testsupport {

inline kq::lib::backend::UserABTestData ABTestEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                                                      const kq::lib::registry::ClassRegistry& registry) {
    kq::lib::backend::UserABTestData data;
    for (const auto& [itemClass, values] : entries) {
        kq::lib::backend::ABTestConfiguration entry;
        entry.uid = "ab" + std::to_string(data.configurations.size());
        entry.item_class = itemClass;
        entry.valuesJson = values;
        data.configurations.push_back(entry);
    }
    data.ResolveClasses(registry);
    return data;
}

}  // namespace testsupport
