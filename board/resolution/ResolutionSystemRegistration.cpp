/*
 * Answers from the registry entry alone, creating nothing: the class needs an entry, an injected
 * creator and the IResolutionSystem contract.
 */
#include "board/resolution/ResolutionSystemRegistration.hpp"

namespace kq::lib::rack::systems {

bool IsRegisteredResolutionSystem(const registry::ClassRegistry& registry, registry::TypeId type) {
    const registry::ClassRegistry::Entry* entry = registry.Find(type);
    return entry != nullptr && entry->CreateInjected &&
           entry->ContractOf(registry::TypeIdOf<IResolutionSystem>()) != nullptr;
}

}  // namespace kq::lib::rack::systems
