#pragma once
// Components made from data: a full class name and a JSON object of the component's data keys.
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/serialization/JsonCodec.hpp"

#include "board/components/IComponent.hpp"
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib::rack::components {

class ComponentData {
public:
    // A new component of the named class with the data's members read onto its defaults. Null, with a
    // logged error, when the name is not a registered component class or the data cannot be read.
    static std::shared_ptr<IComponent> Create(const registry::ClassRegistry& registry, std::string_view className,
                                              const lib::serialization::Json& data);
    // The component's data members as a JSON object; nothing when its class is not registered.
    static std::optional<lib::serialization::Json> Write(const registry::ClassRegistry& registry, const IComponent& component);
};

}  // namespace kq::lib::rack::components
