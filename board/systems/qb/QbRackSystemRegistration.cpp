/*
 * Gives the systems the names by which they are looked up; it has to run before anything resolves
 * those names.
 */
#include "board/systems/qb/QbRackSystemRegistration.hpp"

#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "board/systems/qb/FairyPowerSystem.hpp"
#include "board/systems/qb/FogOfWarSystem.hpp"
#include "board/systems/qb/HopperThiefSystem.hpp"
#include "board/systems/qb/PowerChargerSystem.hpp"

namespace kq::qb::rack::systems {

void RegisterQbRackSystems(lib::registry::ClassRegistry& registry) {
    const std::string ns = "KQ.QB.Rack.Systems.";
    // The names are plain text, not derived from the classes, so renaming a class leaves its
    // registered name, and lookups by it, unchanged.
    lrs::RegisterResolutionSystem<PowerChargerSystem>(registry, ns + "PowerChargerSystem");
    lrs::RegisterResolutionSystem<FairyPowerSystem>(registry, ns + "FairyPowerSystem");
    lrs::RegisterResolutionSystem<FogOfWarSystem>(registry, ns + "FogOfWarSystem");
    lrs::RegisterResolutionSystem<HopperThiefSystem>(registry, ns + "HopperThiefSystem");
}

}  // namespace kq::qb::rack::systems
