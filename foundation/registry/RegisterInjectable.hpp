#pragma once
// Registers a class that data may name so that a container can create it with injection and hand
// it out as one of the listed contracts (its own class always counts):
//     RegisterInjectable<PopAllWinCheck, IGameplayStatusProvider>(registry, "KQ.QB.Modes.PopAllWinCheck");
// The class keeps any JSON binding it was registered with before.
#include <string>
#include <type_traits>

#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::registry {

// The registry a container binds, or the shared one.
inline const ClassRegistry& BoundRegistry(di::Container& container) {
    const auto* bound = container.TryResolve<ClassRegistry>();
    return bound != nullptr ? *bound : ClassRegistry::Shared();
}

template <class T, class... Contracts>
bool RegisterInjectable(ClassRegistry& registry, std::string fullName) {
    static_assert((std::is_base_of_v<Contracts, T> && ...), "a contract is a base of the class");
    ClassRegistry::Creator creator = [](di::Container& container) -> void* {
        return container.Instantiate<T>().release();
    };
    std::vector<ClassRegistry::Contract> contracts = {
        {TypeIdOf<T>(), [](void* p) -> void* { return p; }},
        {TypeIdOf<Contracts>(), [](void* p) -> void* { return static_cast<Contracts*>(static_cast<T*>(p)); }}...};
    return registry.AttachCreator(std::move(fullName), TypeIdOf<T>(), std::move(creator), std::move(contracts));
}

}  // namespace kq::lib::registry
