#pragma once
// How a board rule becomes nameable by data: its full name is registered in the closed class
// registry with a creator through the container (so the rule gets its constructor arguments) and
// the resolution-system contract.
#include <string>

#include "board/resolution/IResolutionSystem.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/registry/RegisterInjectable.hpp"

namespace kq::lib::rack::systems {

// Registers T under fullName as a resolution system. False (logged by the registry) when the name or
// class is already taken in this registry.
template <class T>
bool RegisterResolutionSystem(registry::ClassRegistry& registry, std::string fullName) {
    static_assert(std::is_base_of_v<IResolutionSystem, T>, "a board rule is a resolution system");
    return registry::RegisterInjectable<T, IResolutionSystem>(registry, std::move(fullName));
}

// Whether the registry can create type as a resolution system.
bool IsRegisteredResolutionSystem(const registry::ClassRegistry& registry, registry::TypeId type);

}  // namespace kq::lib::rack::systems
