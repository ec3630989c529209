#pragma once
// The steps of a board animation group made of per-rule actions between fixed delays:
// - PreChainReaction (no pre-delay; lasts as long as the slowest present rule's configured time):
//   updates the views of copied colours, gates, counters and fog ("fx_copy_color",
//   "fx_active_blocker_rotate", "fx_hazard_switch", "fx_hazard_blink", "fx_hazard_hiddenbubble"),
//   recolours, kills what clear-screen, bombs, neighbour pops and the fairy power destroyed and drops
//   what a manual drop let go;
// - RackImpact (post-delay 0.2 s): kills the spikes' victims ("fx_hazard_pop_bubble") and plays
//   impacts;
// - Rotator (pre-delay 0.4 s, post-delay 0.5 s): turns the rotators' clips and glides the bubbles
//   they moved to their new cells ("fx_hazard_rotator");
// - Spawner (post-delay 0.3 s): makes the views of the spawned bubbles ("fx_spawner_spawn_bubbles");
// - HopperThief (post-delay 0.3 s): each acting thief steals from the launcher, the stolen bubbles
//   flying to the thief's view, and its view updates;
// - LowestRowLimit (post-delay 0.3 s): kills what fell below the lowest allowed row.
#include <memory>

#include "board/grid/IGridManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/animation/PreChainReactionConfiguration.hpp"
#include "presentation/animation/SimpleStepWithDelays.hpp"

namespace kq::qb::bubbleshooter {
class HopperManager;
}  // namespace kq::qb::bubbleshooter

namespace kq::qb::bubbleshooter::animation {

class PreChainReaction final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&, lib::configuration::ConfigsProvider&, di::Container&>;
    PreChainReaction(di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configs, di::Container& container);
    void Start(std::function<void()> onComplete) override;

private:
    std::shared_ptr<PreChainReactionConfiguration> configuration_;
};

class RackImpact final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&>;
    explicit RackImpact(di::SignalBus& signalBus);
};

class Rotator final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&, lib::configuration::ConfigsProvider&>;
    // The glide's duration and easing come from the rotator's view configuration, read at each run
    // (no configuration: an error and an instant move).
    Rotator(di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configs);

private:
    lib::configuration::ConfigsProvider& configs_;
};

class Spawner final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&, IRackViewManager&>;
    Spawner(di::SignalBus& signalBus, IRackViewManager& rackViewManager);
};

class HopperThief final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&, HopperManager&, IEntityViewManager&, const lib::rack::IGridManager&,
                            engine::SceneManager&>;
    // A thief is acting when it repeats and its counter is above 0, or when it neither repeats nor
    // counts; one that just started counting (-1) is not animated. A thief without a view logs a
    // warning and the bubbles fly to its cell's centre: the theft happens all the same.
    HopperThief(di::SignalBus& signalBus, HopperManager& hopperManager, IEntityViewManager& entityViewManager,
                const lib::rack::IGridManager& grid, engine::SceneManager& scenes);
    static bool IsActing(const lib::rack::HexCellEntity& thief);
};

class LowestRowLimit final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&>;
    explicit LowestRowLimit(di::SignalBus& signalBus);
};

}  // namespace kq::qb::bubbleshooter::animation
