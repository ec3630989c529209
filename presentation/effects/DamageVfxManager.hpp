#pragma once
// The damage of durable entities: a damage report remembers its entities; the first impact on a
// remembered entity (sent by the impact step) damages its view once and announces 0.5 s.
#include <unordered_set>

#include "presentation/effects/RackVfxManagerBase.hpp"
#include "presentation/views/signals/EntityViewImpactSignal.hpp"

namespace kq::qb::bubbleshooter::effects {

class DamageVfxManager final : public RackVfxManagerBase {
public:
    using Inject = di::Deps<di::SignalBus&, IRackVfxRegistry&>;
    using Interfaces = di::Interfaces<IRackVfxManager>;
    static constexpr float DamageDuration = 0.5f;

    DamageVfxManager(di::SignalBus& signalBus, IRackVfxRegistry& registry);

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

    std::size_t RememberedEntities() const { return damagedEntities_.size(); }

private:
    void OnImpact(const lib::bubbleshooter::signals::EntityViewImpactSignal& signal);

    std::unordered_set<lib::rack::HexCellEntityPtr> damagedEntities_;
};

}  // namespace kq::qb::bubbleshooter::effects
