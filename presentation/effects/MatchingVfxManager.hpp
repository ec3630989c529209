#pragma once
// The pops of matched groups. A colour or multi match report is remembered under its first entity
// (where the match started) as rings: a breadth-first walk over the report's own entities through
// their board neighbours, in the grid's neighbour order. When the shot's landing names that centre
// (HitRackTriggerSignal), the group is announced (VfxMatchedSignal, then its duration, the ring
// delay times the outermost ring) and each ring pops rackMatchDistanceDelay × ring seconds later.
// Report entities reachable only through non-members are not popped here.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "presentation/effects/EntitiesDistanceData.hpp"
#include "presentation/effects/RackVfxManagerBase.hpp"
#include "presentation/views/signals/HitRackTriggerSignal.hpp"

namespace kq::qb::bubbleshooter::effects {

class MatchingVfxManager final : public RackVfxManagerBase {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, const VfxManagerConfiguration&, IRackVfxRegistry&>;
    using Interfaces = di::Interfaces<IRackVfxManager>;

    MatchingVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                       const VfxManagerConfiguration& vfxConfig, IRackVfxRegistry& registry);

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

    std::size_t RememberedGroups() const { return matchesData_.size(); }

private:
    void OnHitRackTrigger(const lib::bubbleshooter::signals::HitRackTriggerSignal& signal);

    lib::rack::IGridManager& gridManager_;
    const VfxManagerConfiguration& vfxConfig_;
    std::vector<EntitiesDistanceData> matchesData_;
};

}  // namespace kq::qb::bubbleshooter::effects
