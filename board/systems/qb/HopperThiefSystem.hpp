#pragma once
// Hopper thieves wake when a shot lands next to them and then, every Count passes, steal bubbles
// from the launcher. The board only reports a thief's waking and its acts; the steal itself is
// played by the rack animation's thief step, which has the launcher give up the bubbles.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::rack::systems {

namespace lrs = lib::rack::systems;

class HopperThiefSystem : public lrs::BaseResolutionSystem,
                          public lrs::IActiveResolution,
                          public lrs::ISystemsResolvedListener {
public:
    static constexpr int TRIGGER_CHECK_RADIUS = 1;

    using Inject = di::Deps<lib::rack::IGridManager&, const lib::registry::ClassRegistry&>;
    HopperThiefSystem(lib::rack::IGridManager& gridManager, const lib::registry::ClassRegistry& classes);

    // For the entity that starts the pass only: wakes every sleeping thief next to it.
    void Trigger(const lib::rack::HexCellEntityPtr& triggeredEntity,
                 const lib::rack::HexCellEntityPtr& triggerSource) override;
    // Gives the thief a counter at -1 with count as its limit (it reaches 0 in the waking pass) and
    // reports the thief alone when the counter could be added.
    void Activate(const lib::rack::HexCellEntityPtr& thief, int count);
    // For the counter rule's reports: a thief whose counter is due acts (reported alone); without a
    // repeater it falls asleep again (its counter is removed).
    void SystemResolvedHandler(lib::registry::TypeId resolvedSystem, const lrs::ResolvedEntities& entities) override;

private:
    lib::rack::IGridManager& gridManager_;
    lib::registry::TypeId counterSystem_;
};

}  // namespace kq::qb::rack::systems
