#include "board/systems/RackSystemRegistration.hpp"

#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/ManualDropSystem.hpp"

namespace kq::lib::rack::systems {

void RegisterRackSystems(registry::ClassRegistry& registry) {
    const std::string ns = "KQ.Lib.Rack.Systems.";
    RegisterResolutionSystem<DropEntitiesSystem>(registry, ns + "DropEntitiesSystem");
    RegisterResolutionSystem<EntityCleanupSystem>(registry, ns + "EntityCleanupSystem");
    RegisterResolutionSystem<ManualDropSystem>(registry, ns + "ManualDropSystem");
}

}  // namespace kq::lib::rack::systems
