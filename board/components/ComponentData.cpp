/*
 * Turns a class name and JSON into a component and back, leaving all knowledge of concrete classes
 * to the bindings in the registry, so a new component class needs no change here.
 */
#include "board/components/ComponentData.hpp"

#include <string>

#include "platform/engine/Log.hpp"

namespace kq::lib::rack::components {

std::shared_ptr<IComponent> ComponentData::Create(const registry::ClassRegistry& registry, std::string_view className,
                                                  const lib::serialization::Json& data) {
    std::shared_ptr<IComponent> component = registry.Create<IComponent>(className);
    if (component == nullptr) {
        return nullptr;
    }
    std::string error;
    // The binding writes straight into the new object, so after a failed read it may be half
    // filled and is dropped.
    if (!registry.Read<IComponent>(data, *component, error)) {
        engine::Log::Error("Cannot read the data of component " + std::string(registry::ClassRegistry::ClassPart(className)) +
                           ": " + error);
        return nullptr;
    }
    return component;
}

std::optional<lib::serialization::Json> ComponentData::Write(const registry::ClassRegistry& registry,
                                                   const IComponent& component) {
    return registry.Write<IComponent>(component);
}

}  // namespace kq::lib::rack::components
