#pragma once
// The one operation the board needs from the configuration provider: the data of a configuration
// record by the record's full class name. The typed getter below finds the name in the class
// registry and reads the data with the record layer.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::configs {

class IConfigurationSource {
public:
    virtual ~IConfigurationSource() = default;
    // The record's data as a JSON object, or nothing when no configuration of that name is served.
    virtual std::optional<serialization::Json> GetConfigurationData(std::string_view fullName) const = 0;
};

// The configuration of class T, which must be registered by name; nothing (logged) when T is not
// registered, not served, or its data do not read.
template <class T>
std::optional<T> GetConfiguration(const IConfigurationSource& source, const registry::ClassRegistry& classes) {
    const std::string* name = classes.NameOf(registry::TypeIdOf<T>());
    if (name == nullptr) {
        engine::Log::Error("Configuration class " + serialization::JsonRecord::TypeName<T>() + " is not registered");
        return std::nullopt;
    }
    const std::optional<serialization::Json> data = source.GetConfigurationData(*name);
    if (!data) {
        engine::Log::Error("No configuration " + *name);
        return std::nullopt;
    }
    return serialization::JsonRecord::FromJsonValue<T>(*data);
}

}  // namespace kq::lib::configs
