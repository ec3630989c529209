#pragma once
// How a board rule becomes nameable by data: its full name is registered in the closed class
// registry under the resolution-system contract, and its creator (a construction through the
// container, so the rule gets its constructor arguments) is kept by class for ResolutionSystemFactory.
#include <functional>
#include <memory>
#include <string>

#include "board/resolution/IResolutionSystem.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

using ResolutionSystemCreator = std::function<std::unique_ptr<IResolutionSystem>(di::Container&)>;

// Keeps the creator of an exact class (a class has one creator whatever registry names it).
void AddResolutionSystemCreator(registry::TypeId type, ResolutionSystemCreator creator);
// The creator of an exact class, or null when it was never registered.
const ResolutionSystemCreator* FindResolutionSystemCreator(registry::TypeId type);

// Registers T under fullName as a resolution system. False (logged by the registry) when the name or
// class is already taken in this registry.
template <class T>
bool RegisterResolutionSystem(registry::ClassRegistry& registry, std::string fullName) {
    static_assert(std::is_base_of_v<IResolutionSystem, T>, "a board rule is a resolution system");
    AddResolutionSystemCreator(registry::TypeIdOf<T>(), [](di::Container& container) {
        return std::unique_ptr<IResolutionSystem>(container.Instantiate<T>());
    });
    return registry.Register<T, IResolutionSystem>(std::move(fullName), registry::ClassBinding<IResolutionSystem>{});
}

// Whether the registry knows type as a resolution system.
bool IsRegisteredResolutionSystem(const registry::ClassRegistry& registry, registry::TypeId type);

}  // namespace kq::lib::rack::systems
