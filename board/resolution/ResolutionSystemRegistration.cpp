#include "board/resolution/ResolutionSystemRegistration.hpp"

#include <unordered_map>

namespace kq::lib::rack::systems {
namespace {

std::unordered_map<registry::TypeId, ResolutionSystemCreator>& Creators() {
    static std::unordered_map<registry::TypeId, ResolutionSystemCreator> creators;
    return creators;
}

}  // namespace

void AddResolutionSystemCreator(registry::TypeId type, ResolutionSystemCreator creator) {
    Creators().try_emplace(type, std::move(creator));
}

const ResolutionSystemCreator* FindResolutionSystemCreator(registry::TypeId type) {
    const auto it = Creators().find(type);
    return it == Creators().end() ? nullptr : &it->second;
}

bool IsRegisteredResolutionSystem(const registry::ClassRegistry& registry, registry::TypeId type) {
    const registry::ClassRegistry::Entry* entry = registry.Find(type);
    return entry != nullptr && entry->Root == registry::TypeIdOf<IResolutionSystem>() &&
           FindResolutionSystemCreator(type) != nullptr;
}

}  // namespace kq::lib::rack::systems
