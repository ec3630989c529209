#pragma once
#include <vector>

#include "foundation/backend/ABTestConfiguration.hpp"

namespace kq::lib::backend {

// The player's A/B-test data.
class UserABTestData {
public:
    std::vector<ABTestConfiguration> configurations;
    // The classes the entries name; names that resolve to no class are left out.
    std::vector<registry::TypeId> Classes;

    // Fills Classes from the entries (done once the record is read).
    void ResolveClasses(const registry::ClassRegistry& registry);
    bool NamesClass(registry::TypeId type) const;
    // When `type` is among Classes, applies every entry in list order.
    void ApplyToConfig(registry::TypeId type, configuration::IConfiguration& config,
                       const registry::ClassRegistry& registry) const;
};

QB_JSON_RECORD(UserABTestData, configurations)

}  // namespace kq::lib::backend
