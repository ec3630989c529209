#include "board/systems/RackSystemRegistration.hpp"

#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "board/systems/RotatorSystem.hpp"
#include "board/systems/SpawnerSystem.hpp"

#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/ManualDropSystem.hpp"
#include "board/systems/MultiMatchingSystem.hpp"
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"

namespace kq::lib::rack::systems {

void RegisterRackSystems(registry::ClassRegistry& registry) {
    const std::string ns = "KQ.Lib.Rack.Systems.";
    RegisterResolutionSystem<RotatorSystem>(registry, ns + "RotatorSystem");
    RegisterResolutionSystem<SpawnerSystem>(registry, ns + "SpawnerSystem");
    RegisterResolutionSystem<EscortModeRowDestroySystem>(registry, ns + "EscortModeRowDestroySystem");
    RegisterResolutionSystem<DropEntitiesSystem>(registry, ns + "DropEntitiesSystem");
    RegisterResolutionSystem<EntityCleanupSystem>(registry, ns + "EntityCleanupSystem");
    RegisterResolutionSystem<ManualDropSystem>(registry, ns + "ManualDropSystem");
    RegisterResolutionSystem<ColorMatchingSystem>(registry, ns + "ColorMatchingSystem");
    RegisterResolutionSystem<MultiMatchingSystem>(registry, ns + "MultiMatchingSystem");
    RegisterResolutionSystem<PopNeighbourColorBubblesSystem>(registry, ns + "PopNeighbourColorBubblesSystem");
}

}  // namespace kq::lib::rack::systems
