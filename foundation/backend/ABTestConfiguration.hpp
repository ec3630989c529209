#pragma once
#include <string>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

// One A/B entry: the fields it changes (valuesJson) on one configuration class (item_class).
class ABTestConfiguration {
public:
    std::string uid;
    std::string name;
    std::string description;
    std::string thumbnail;
    std::string item_class;  // full name of the configuration class
    std::string valuesJson;

    // When item_class names exactly the object's class, overwrites the fields valuesJson names.
    // Values that do not fit are logged and change nothing.
    void ApplyToConfig(configuration::IConfiguration& config, const registry::ClassRegistry& registry) const;
};

QB_JSON_RECORD(ABTestConfiguration, uid, name, description, thumbnail, item_class, valuesJson)

}  // namespace kq::lib::backend
