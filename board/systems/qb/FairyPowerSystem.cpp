/*
 * Answers each fairy bubble in a colour-matching report with a separate run of random pops,
 * reported in turn as this system's own resolution. The preferred colour arrives by signal and
 * stays in powerColor_ until the next one. Each run marks its picks with RackResolutionComponent,
 * and that mark keeps a later run for the same report from picking them again.
 */
#include "board/systems/qb/FairyPowerSystem.hpp"

#include <algorithm>
#include <vector>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/qb/FairyPowerComponent.hpp"
#include "foundation/utils/RandomExtensions.hpp"

namespace kq::qb::rack::systems {

using bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal;
using lib::rack::HexCellEntityPtr;

namespace {
// Stands for a rule that is not registered: no report carries this class.
struct NoRule {};
}  // namespace

FairyPowerSystem::FairyPowerSystem(lib::rack::IGridManager& gridManager, di::SignalBus& signalBus,
                                   const lib::registry::ClassRegistry& classes)
    : gridManager_(gridManager),
      signalBus_(signalBus),
      colorMatchingSystem_(classes.Resolve("KQ.Lib.Rack.Systems.ColorMatchingSystem")
                               .value_or(lib::registry::TypeIdOf<NoRule>())) {
    signalBus_.Subscribe<GrulkPowerConfigUpdatedSignal>(this, &FairyPowerSystem::OnGrulkPowerConfigUpdated);
}

FairyPowerSystem::~FairyPowerSystem() {
    // The subscription names this object, so it is withdrawn before the object goes, unless the
    // bus has already ended.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<GrulkPowerConfigUpdatedSignal>(this, &FairyPowerSystem::OnGrulkPowerConfigUpdated);
}

void FairyPowerSystem::OnGrulkPowerConfigUpdated(const GrulkPowerConfigUpdatedSignal& signal) {
    powerColor_ = signal.PowerColor;
}

void FairyPowerSystem::SystemResolvedHandler(lib::registry::TypeId resolvedSystem,
                                             const lrs::ResolvedEntities& entities) {
    if (resolvedSystem != colorMatchingSystem_) return;
    for (const HexCellEntityPtr& entity : entities) {
        if (entity->HasComponent<components::FairyPowerComponent>()) TriggerFairy();
    }
}

void FairyPowerSystem::TriggerFairy() {
    std::vector<HexCellEntityPtr> first;
    std::vector<HexCellEntityPtr> others;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreen()) {
        const auto color = entity->GetComponent<lib::rack::components::BubbleColorComponent>();
        if (!color || entity->HasComponent<lib::rack::components::RackResolutionComponent>()) continue;
        (color->Color == powerColor_ ? first : others).push_back(entity);
    }
    // Capped by what is available: 1 bubble of the power's colour and 5 others give min(3, 6) = 3,
    // and an empty screen gives 0.
    const int n = std::min<int>(AMOUNT_TO_POP, static_cast<int>(first.size() + others.size()));
    lrs::ResolvedEntities popped;
    lib::IRandom& random = lib::RandomExtensions::Shared();
    for (int i = 0; i < n; ++i) {
        // The pool is chosen anew for each draw because the erase below can empty first: with 1
        // and 5 bubbles, the first draw takes the preferred one and the next two come from others.
        // As n never exceeds both sizes together, the pool has at least one entry here.
        std::vector<HexCellEntityPtr>& pool = first.empty() ? others : first;
        const int index = random.Next(0, static_cast<int>(pool.size()));
        // Copied out before the erase, which shifts later entries over this slot.
        HexCellEntityPtr chosen = pool[static_cast<std::size_t>(index)];
        pool.erase(pool.begin() + index);
        chosen->AddComponent<lib::rack::components::RackResolutionComponent>();
        popped.push_back(std::move(chosen));
    }
    ReportResolution(popped);
}

}  // namespace kq::qb::rack::systems
