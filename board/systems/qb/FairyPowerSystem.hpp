#pragma once
// The fairy power: every fairy bubble in a match pops up to AMOUNT_TO_POP random bubbles on screen,
// bubbles of the power's colour first. Draws come from the shared random source, not from a level
// seed, so a level seed does not repeat fairy pops.
#include "board/BubbleColor.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::rack::systems {

namespace lrs = lib::rack::systems;

class FairyPowerSystem : public lrs::BaseResolutionSystem,
                         public lrs::IActiveResolution,
                         public lrs::ISystemsResolvedListener {
public:
    static constexpr int AMOUNT_TO_POP = 3;

    using Inject = di::Deps<lib::rack::IGridManager&, di::SignalBus&, const lib::registry::ClassRegistry&>;
    FairyPowerSystem(lib::rack::IGridManager& gridManager, di::SignalBus& signalBus,
                     const lib::registry::ClassRegistry& classes);
    ~FairyPowerSystem() override;

    // The fairy acts only through matching reports.
    void Trigger(const lib::rack::HexCellEntityPtr&, const lib::rack::HexCellEntityPtr&) override {}
    // For a colour match: the fairy runs once per fairy bubble in the report.
    void SystemResolvedHandler(lib::registry::TypeId resolvedSystem, const lrs::ResolvedEntities& entities) override;
    // Marks and reports (also when there are none) up to AMOUNT_TO_POP unresolved coloured bubbles on
    // screen, the power's colour first, in drawing order.
    void TriggerFairy();
    void OnGrulkPowerConfigUpdated(const bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal& signal);

private:
    lib::rack::IGridManager& gridManager_;
    di::SignalBus& signalBus_;
    lib::registry::TypeId colorMatchingSystem_;
    lib::rack::BubbleColor powerColor_ = lib::rack::BubbleColor::None;
};

}  // namespace kq::qb::rack::systems
