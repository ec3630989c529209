/*
 * Turns a level file's component record into a live component in three stages: find the class,
 * parse the data text, create the component from both. A stage that fails logs the record through
 * ToString and returns null, so a caller has to test the result. The overload without a registry
 * uses the shared one.
 */
#include "board/levelfile/EntityComponentModel.hpp"

#include "board/components/ComponentData.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level {

std::shared_ptr<lib::rack::components::IComponent> EntityComponentModel::Deserialize(
    const lib::registry::ClassRegistry& registry) const {
    const lib::registry::ClassRegistry::Entry* entry = registry.Find(ComponentType);
    if (entry == nullptr) {
        engine::Log::Error("Unknown component type in " + ToString());
        return nullptr;
    }
    // The last argument turns off parse exceptions: bad or empty text gives a discarded value,
    // tested below. Valid JSON such as [1] parses but is refused as well; {} passes.
    const lib::serialization::Json data =
        lib::serialization::Json::parse(ComponentData.begin(), ComponentData.end(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Error("Component data is not a JSON object in " + ToString());
        return nullptr;
    }
    auto component = lib::rack::components::ComponentData::Create(registry, ComponentType, data);
    if (component == nullptr) {
        engine::Log::Error("Cannot create the component of " + ToString());
    }
    return component;
}

std::shared_ptr<lib::rack::components::IComponent> EntityComponentModel::Deserialize() const {
    return Deserialize(lib::registry::ClassRegistry::Shared());
}

std::string EntityComponentModel::ToString() const {
    return "{ComponentType = " + ComponentType + ", ComponentData = " + ComponentData + "}";
}

}  // namespace kq::qb::level
