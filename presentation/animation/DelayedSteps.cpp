#include "presentation/animation/DelayedSteps.hpp"

#include <algorithm>
#include <string>

#include "board/systems/BombSystem.hpp"
#include "board/systems/ClearScreenSystem.hpp"
#include "board/systems/ColorCopySystem.hpp"
#include "board/systems/CounterSystem.hpp"
#include "board/systems/GateBlockerSystem.hpp"
#include "board/systems/GateSpikesSystem.hpp"
#include "board/systems/ImpactSystem.hpp"
#include "board/systems/LowestRowLimitSystem.hpp"
#include "board/systems/ManualDropSystem.hpp"
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"
#include "board/systems/RecolorEntitiesSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"
#include "board/systems/qb/FairyPowerSystem.hpp"
#include "board/systems/qb/FogOfWarSystem.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewImpactSignal.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"
#include "presentation/views/signals/EntityViewUpdateSignal.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace lrs = lib::rack::systems;
namespace qrs = qb::rack::systems;
namespace vs = lib::bubbleshooter::signals;

PreChainReaction::PreChainReaction(di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configs,
                                   di::Container& container)
    : SimpleStepWithDelays(signalBus, 0.0f, 0.0f), configuration_(configs.Get<PreChainReactionConfiguration>()) {
    std::string error = "PreChainReactionConfiguration: the configuration could not be loaded";
    if (!configuration_ || !configuration_->Resolve(lib::registry::BoundRegistry(container), error)) {
        engine::Log::Error(error);
        throw lib::InvalidOperationException(error);
    }
    AddSignalAction<vs::EntityViewUpdateSignal, lrs::ColorCopySystem>("fx_copy_color");
    AddSignalAction<vs::EntityViewUpdateSignal, lrs::GateBlockerSystem>("fx_active_blocker_rotate");
    AddSignalAction<vs::EntityViewUpdateSignal, lrs::GateSpikesSystem>("fx_hazard_switch");
    AddSignalAction<vs::EntityViewUpdateSignal, lrs::CounterSystem>("fx_hazard_blink");
    AddSignalAction<vs::EntityViewColorChangedSignal, lrs::RecolorEntitiesSystem>();
    AddSignalAction<vs::EntityViewUpdateSignal, qrs::FogOfWarSystem>("fx_hazard_hiddenbubble");
    AddSignalAction<vs::EntityViewKillSignal, lrs::ClearScreenSystem>();
    AddSignalAction<vs::EntityViewKillSignal, lrs::BombSystem>();
    AddSignalAction<vs::EntityViewDropSignal, lrs::ManualDropSystem>();
    // No other step or effect plays these two rules' removals: without a kill their views would
    // stay on screen after the model removed the bubbles.
    AddSignalAction<vs::EntityViewKillSignal, lrs::PopNeighbourColorBubblesSystem>();
    AddSignalAction<vs::EntityViewKillSignal, qrs::FairyPowerSystem>();
}

void PreChainReaction::Start(std::function<void()> onComplete) {
    postDelay_ = 0.0f;
    for (const lib::registry::TypeId rule : CollectedRules()) {
        postDelay_ = std::max(postDelay_, configuration_->GetSystemAnimationDuration(rule));
    }
    SimpleStepWithDelays::Start(std::move(onComplete));
}

RackImpact::RackImpact(di::SignalBus& signalBus) : SimpleStepWithDelays(signalBus, 0.0f, 0.2f) {
    AddSignalAction<vs::EntityViewKillSignal, lrs::SpikeHazardSystem>("fx_hazard_pop_bubble");
    AddSignalAction<vs::EntityViewImpactSignal, lrs::ImpactSystem>();
}

LowestRowLimit::LowestRowLimit(di::SignalBus& signalBus) : SimpleStepWithDelays(signalBus, 0.0f, 0.3f) {
    AddSignalAction<vs::EntityViewKillSignal, lrs::LowestRowLimitSystem>();
}

}  // namespace kq::qb::bubbleshooter::animation
