/*
 * Binds each board system class to a text name by calling RegisterResolutionSystem once per class
 * on the registry the caller passes in. The function keeps no state of its own: the names and the
 * class list live entirely in these calls.
 */
#include "board/systems/RackSystemRegistration.hpp"

#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "board/systems/RotatorSystem.hpp"
#include "board/systems/SpawnerSystem.hpp"

#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "board/systems/BlastSystem.hpp"
#include "board/systems/BombSystem.hpp"
#include "board/systems/ClearScreenSystem.hpp"
#include "board/systems/ColorCopySystem.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/CounterSystem.hpp"
#include "board/systems/DamageSystem.hpp"
#include "board/systems/DestroyColorSystem.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/GateBlockerSystem.hpp"
#include "board/systems/GateSpikesSystem.hpp"
#include "board/systems/GateSystem.hpp"
#include "board/systems/HitRackSystem.hpp"
#include "board/systems/ImpactSystem.hpp"
#include "board/systems/LowestRowLimitSystem.hpp"
#include "board/systems/ManualDropSystem.hpp"
#include "board/systems/MultiMatchingSystem.hpp"
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"
#include "board/systems/RecolorEntitiesSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"
#include "board/systems/TriggerOnResolutionSystem.hpp"
#include "board/systems/TriggerSystem.hpp"

namespace kq::lib::rack::systems {

void RegisterRackSystems(registry::ClassRegistry& registry) {
    // The trailing dot belongs to the prefix, because each name is plain concatenation: ns +
    // "BombSystem" gives "KQ.Lib.Rack.Systems.BombSystem". Without it the two parts would run
    // together. Changing the prefix renames every system at once, and configurations that use the
    // old names would no longer match.
    const std::string ns = "KQ.Lib.Rack.Systems.";
    // The template argument picks the class and the string gives its name; nothing ties the two
    // together. Renaming a class therefore leaves its registered name alone, and a mistyped string
    // still compiles but registers the class under the wrong name.
    RegisterResolutionSystem<RotatorSystem>(registry, ns + "RotatorSystem");
    RegisterResolutionSystem<SpawnerSystem>(registry, ns + "SpawnerSystem");
    RegisterResolutionSystem<EscortModeRowDestroySystem>(registry, ns + "EscortModeRowDestroySystem");
    RegisterResolutionSystem<DropEntitiesSystem>(registry, ns + "DropEntitiesSystem");
    RegisterResolutionSystem<EntityCleanupSystem>(registry, ns + "EntityCleanupSystem");
    RegisterResolutionSystem<ManualDropSystem>(registry, ns + "ManualDropSystem");
    RegisterResolutionSystem<ColorMatchingSystem>(registry, ns + "ColorMatchingSystem");
    RegisterResolutionSystem<MultiMatchingSystem>(registry, ns + "MultiMatchingSystem");
    // Each class named here needs its header among the includes above, since the template is
    // instantiated with the class itself.
    RegisterResolutionSystem<PopNeighbourColorBubblesSystem>(registry, ns + "PopNeighbourColorBubblesSystem");
    RegisterResolutionSystem<BlastSystem>(registry, ns + "BlastSystem");
    RegisterResolutionSystem<BombSystem>(registry, ns + "BombSystem");
    RegisterResolutionSystem<ClearScreenSystem>(registry, ns + "ClearScreenSystem");
    RegisterResolutionSystem<DestroyColorSystem>(registry, ns + "DestroyColorSystem");
    RegisterResolutionSystem<RecolorEntitiesSystem>(registry, ns + "RecolorEntitiesSystem");
    RegisterResolutionSystem<ColorCopySystem>(registry, ns + "ColorCopySystem");
    RegisterResolutionSystem<DamageSystem>(registry, ns + "DamageSystem");
    RegisterResolutionSystem<SpikeHazardSystem>(registry, ns + "SpikeHazardSystem");
    RegisterResolutionSystem<HitRackSystem>(registry, ns + "HitRackSystem");
    RegisterResolutionSystem<ImpactSystem>(registry, ns + "ImpactSystem");
    RegisterResolutionSystem<TriggerSystem>(registry, ns + "TriggerSystem");
    RegisterResolutionSystem<TriggerOnResolutionSystem>(registry, ns + "TriggerOnResolutionSystem");
    RegisterResolutionSystem<CounterSystem>(registry, ns + "CounterSystem");
    RegisterResolutionSystem<GateSystem>(registry, ns + "GateSystem");
    RegisterResolutionSystem<GateBlockerSystem>(registry, ns + "GateBlockerSystem");
    RegisterResolutionSystem<GateSpikesSystem>(registry, ns + "GateSpikesSystem");
    // A further system needs its own call in this function as well as its header; including the
    // header alone gives it no name here.
    RegisterResolutionSystem<LowestRowLimitSystem>(registry, ns + "LowestRowLimitSystem");
}

}  // namespace kq::lib::rack::systems
