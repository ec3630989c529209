/*
 * Binds board rule classes to what the screen does with the entities they reported. Each step's
 * constructor registers its actions with the base class, keyed by rule: a plain one fires one kind
 * of view signal, while a lambda takes the whole entity list and may choose per entity, create
 * views or call another manager. The two numbers handed to the base are the seconds before and
 * after the actions, and PreChainReaction works out the second anew at each start. The lambdas
 * hold the step and the injected services by reference, so these must outlive the registered
 * actions.
 */
#include "presentation/animation/DelayedSteps.hpp"

#include <algorithm>
#include <string>

#include "board/components/CounterComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/RepeaterComponent.hpp"
#include "board/components/tags/RotatorTag.hpp"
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
#include "board/systems/RotatorSystem.hpp"
#include "board/systems/SpawnerSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"
#include "board/systems/qb/FairyPowerSystem.hpp"
#include "board/systems/qb/FogOfWarSystem.hpp"
#include "board/systems/qb/HopperThiefSystem.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewImpactSignal.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"
#include "presentation/views/signals/EntityViewPositionChangedSignal.hpp"
#include "presentation/views/signals/EntityViewUpdateSignal.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace lrs = lib::rack::systems;
namespace qrs = qb::rack::systems;
namespace vs = lib::bubbleshooter::signals;

PreChainReaction::PreChainReaction(di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configs,
                                   di::Container& container)
    : SimpleStepWithDelays(signalBus, 0.0f, 0.0f), configuration_(configs.Get<PreChainReactionConfiguration>()) {
    // This text is reported only when no configuration was loaded. If one exists but does not
    // resolve, Resolve replaces it with the name at fault; the null check comes first, so Resolve
    // is not called through an empty pointer.
    std::string error = "PreChainReactionConfiguration: the configuration could not be loaded";
    if (!configuration_ || !configuration_->Resolve(lib::registry::BoundRegistry(container), error)) {
        engine::Log::Error(error);
        throw lib::InvalidOperationException(error);
    }
    // Each line ties one rule class to one signal, so a rule without a line here gets no view
    // signal from this step. Its time is configured separately, under the same class.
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
    // The step object is reused for later shots, so the last shot's delay must be dropped first.
    // The longest time wins, not the sum: rules of 0.2 and 0.5 s give 0.5 s. With no collected
    // rule the delay stays 0, and a negative configured time cannot pull it below that.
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

Rotator::Rotator(di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configs)
    : SimpleStepWithDelays(signalBus, 0.4f, 0.5f), configs_(configs) {
    AddAction<lrs::RotatorSystem>([this](const lib::rack::systems::ResolvedEntities& entities) {
        using lib::rack::components::tags::RotatorTag;
        // Stays null when the collection is missing or its entry for the tag is absent or of
        // another type. The action still runs then, with a duration of 0, so the views reach their
        // new cells anyway.
        const RotatorEntityViewConfiguration* rotator = nullptr;
        if (const auto collection = configs_.Get<EntityViewConfigurationCollection>()) {
            rotator = dynamic_cast<const RotatorEntityViewConfiguration*>(collection->GetConfig(typeid(RotatorTag)));
        }
        if (rotator == nullptr) engine::Log::Error("Rotator: there is no rotator view configuration; the bubbles move at once");
        const float duration = rotator ? rotator->RotatorBubbleMoveDuration() : 0.0f;
        const tween::Ease ease = rotator ? rotator->RotatorBubbleMoveEasing() : tween::Ease::Linear;
        // The rule reports the rotators and the bubbles they moved in one list, and the tag tells
        // them apart. For one rotator and six bubbles this fires one update and six position
        // changes, and the sound plays once for the whole list.
        for (const auto& entity : entities) {
            if (entity->HasComponent<RotatorTag>()) {
                signalBus_.Fire(vs::EntityViewUpdateSignal{entity});
            } else {
                signalBus_.Fire(vs::EntityViewPositionChangedSignal{entity, duration, ease});
            }
        }
        PlaySound("fx_hazard_rotator");
    });
}

Spawner::Spawner(di::SignalBus& signalBus, IRackViewManager& rackViewManager) : SimpleStepWithDelays(signalBus, 0.0f, 0.3f) {
    AddAction<lrs::SpawnerSystem>([this, &rackViewManager](const lib::rack::systems::ResolvedEntities& entities) {
        // The spawned entities have no views for a signal to reach, so the view manager is called
        // directly for each one.
        for (const auto& entity : entities) rackViewManager.CreateEntityView(entity);
        PlaySound("fx_spawner_spawn_bubbles");
    });
}

// A repeating thief with its counter at 2 acts; at 0, at -1 or with no counter at all it does not.
// Without the repeater the value is not looked at: having a counter is enough to rule the thief
// out.
bool HopperThief::IsActing(const lib::rack::HexCellEntity& thief) {
    namespace c = lib::rack::components;
    const auto counter = thief.GetComponent<c::CounterComponent>();
    if (thief.HasComponent<c::RepeaterComponent>()) return counter != nullptr && counter->Current > 0;
    return counter == nullptr;
}

HopperThief::HopperThief(di::SignalBus& signalBus, HopperManager& hopperManager, IEntityViewManager& entityViewManager,
                         const lib::rack::IGridManager& grid, engine::SceneManager& scenes)
    : SimpleStepWithDelays(signalBus, 0.0f, 0.3f) {
    AddAction<qrs::HopperThiefSystem>([this, &hopperManager, &entityViewManager, &grid,
                                       &scenes](const lib::rack::systems::ResolvedEntities& entities) {
        for (const auto& thief : entities) {
            if (!IsActing(*thief)) continue;
            const auto component = thief->GetComponent<lib::rack::components::HopperThiefComponent>();
            // A thief without the component still goes through the animation call and the view
            // update, with an amount of 0.
            const std::int32_t amount = component ? component->Amount : 0;
            if (engine::Transform* view = entityViewManager.GetView(thief)) {
                hopperManager.AnimateStolenBubbles(amount, *view);
            } else {
                // The launcher reads the target once, so a stand-in object at the cell centre serves
                // for the call and is gone right after it.
                const engine::Vector2Int cell = thief->OffsetPosition();
                engine::Log::Warning("HopperThief: the thief at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                                     ") has no view; the stolen bubbles fly to its cell");
                engine::GameObject& target = scenes.CreateObject("ThiefCellCentre");
                // The object has to stand at the cell before the next call, because the target's
                // position is read during that call.
                target.GetTransform().SetPosition(grid.ConvertOffsetToWorldCoordinates(cell));
                hopperManager.AnimateStolenBubbles(amount, target.GetTransform());
                scenes.DestroyImmediate(target);
            }
            // Fired on both paths, and only after the hopper manager was told of the theft.
            // Thieves that are not acting were skipped above and get no update from here.
            signalBus_.Fire(vs::EntityViewUpdateSignal{thief});
        }
    });
}

LowestRowLimit::LowestRowLimit(di::SignalBus& signalBus) : SimpleStepWithDelays(signalBus, 0.0f, 0.3f) {
    AddSignalAction<vs::EntityViewKillSignal, lrs::LowestRowLimitSystem>();
}

}  // namespace kq::qb::bubbleshooter::animation
