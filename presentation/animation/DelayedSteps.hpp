#pragma once
// The steps of a board animation group made of per-rule actions between fixed delays:
// - PreChainReaction (no pre-delay; lasts as long as the slowest present rule's configured time):
//   updates the views of copied colours, gates, counters and fog ("fx_copy_color",
//   "fx_active_blocker_rotate", "fx_hazard_switch", "fx_hazard_blink", "fx_hazard_hiddenbubble"),
//   recolours, kills what clear-screen, bombs, neighbour pops and the fairy power destroyed and drops
//   what a manual drop let go;
// - RackImpact (post-delay 0.2 s): kills the spikes' victims ("fx_hazard_pop_bubble") and plays
//   impacts;
// - LowestRowLimit (post-delay 0.3 s): kills what fell below the lowest allowed row.
#include <memory>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "presentation/animation/PreChainReactionConfiguration.hpp"
#include "presentation/animation/SimpleStepWithDelays.hpp"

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

class LowestRowLimit final : public SimpleStepWithDelays {
public:
    using Inject = di::Deps<di::SignalBus&>;
    explicit LowestRowLimit(di::SignalBus& signalBus);
};

}  // namespace kq::qb::bubbleshooter::animation
