#pragma once
// The character power's charge: a charging report remembers its entities; when a remembered
// entity's view pops, its bubble flies to the charge bar (the effect service's charge-bar flight,
// which shows only while the HUD has a charge bar).
#include <functional>
#include <unordered_set>

#include "presentation/effects/RackVfxManagerBase.hpp"

namespace kq::qb::bubbleshooter::effects {

class PowerChargeVfxManager final : public RackVfxManagerBase {
public:
    using Interfaces = di::Interfaces<IRackVfxManager>;
    using ChargeBarFlight = std::function<void(const lib::rack::HexCellEntityPtr&)>;

    // `spawnChargeBarVfx` is the effect service's charge-bar flight.
    PowerChargeVfxManager(di::SignalBus& signalBus, ChargeBarFlight spawnChargeBarVfx, IRackVfxRegistry& registry);

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

    std::size_t RememberedEntities() const { return entitiesWithCharge_.size(); }

private:
    void OnKill(const lib::bubbleshooter::signals::EntityViewKillSignal& signal);

    ChargeBarFlight spawnChargeBarVfx_;
    std::unordered_set<lib::rack::HexCellEntityPtr> entitiesWithCharge_;
};

}  // namespace kq::qb::bubbleshooter::effects
