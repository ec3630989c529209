/*
 * Three steps on top of the base wait: Init says whether the step has a part in the group, and
 * Start sets off its effects. The first two begin the wait and then fire their signals, so that an
 * effect announced during the firing already finds the step listening. The third replaces the base
 * Start, because its wait depends on the camera.
 */
#include "presentation/animation/ChainReactionSteps.hpp"

#include <algorithm>
#include <utility>

#include "board/systems/DestroyColorSystem.hpp"
#include "board/systems/HitRackSystem.hpp"
#include "presentation/views/signals/HitRackTriggerSignal.hpp"
#include "presentation/views/signals/PowerupLaunchVfxTriggerSignal.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace registry = lib::registry;
namespace signals = lib::bubbleshooter::signals;

HitRackChainReaction::HitRackChainReaction(di::SignalBus& signalBus, RackAnimationRoutineHost& routines)
    : BaseChainReactionStep(signalBus, routines, MinTime) {}

bool HitRackChainReaction::Init(const RackResolvedSystems& resolvedSystems) {
    // Cleared before the lookup, so a group without a report doesn't inherit the entities of an
    // earlier one.
    hitRackTriggerEntities_.clear();
    const auto* hit = resolvedSystems.Find(registry::TypeIdOf<lib::rack::systems::HitRackSystem>());
    if (hit == nullptr) return false;
    hitRackTriggerEntities_.assign(hit->begin(), hit->end());
    return true;
}

void HitRackChainReaction::Start(std::function<void()> onComplete) {
    BaseChainReactionStep::Start(std::move(onComplete));
    for (const auto& entity : hitRackTriggerEntities_) signalBus_.Fire(signals::HitRackTriggerSignal{entity});
}

PowerupUsage::PowerupUsage(di::SignalBus& signalBus, RackAnimationRoutineHost& routines)
    : BaseChainReactionStep(signalBus, routines),
      powerupSystems_{registry::TypeIdOf<lib::rack::systems::DestroyColorSystem>()} {}

bool PowerupUsage::Init(const RackResolvedSystems& resolvedSystems) {
    // One matching entry is enough. Another power-up rule takes part once its type is added to the
    // set in the constructor.
    return std::any_of(resolvedSystems.begin(), resolvedSystems.end(),
                       [this](const RackResolvedSystems::Entry& entry) { return powerupSystems_.contains(entry.Type); });
}

void PowerupUsage::Start(std::function<void()> onComplete) {
    BaseChainReactionStep::Start(std::move(onComplete));
    signalBus_.Fire(signals::PowerupLaunchVfxTriggerSignal{});
}

DropAfterPassiveSystemsChain::DropAfterPassiveSystemsChain(di::SignalBus& signalBus, RackAnimationRoutineHost& routines,
                                                           IDroppingVfxManager& droppingVfxManager,
                                                           CameraRigManager& cameraRigManager)
    : BaseChainReactionStep(signalBus, routines, MinTime), droppingVfxManager_(droppingVfxManager),
      cameraRigManager_(cameraRigManager) {}

void DropAfterPassiveSystemsChain::Start(std::function<void()> onComplete) {
    const float moveTime = cameraRigManager_.MoveToRackEnd({});
    // Completion is called before Start returns and no wait is begun, so a caller must be ready
    // for that.
    if (moveTime < 0.01f && droppingVfxManager_.ClustersCount() == 0) {
        if (onComplete) onComplete();
        return;
    }
    // A move of 0.4 s waits 0.4 s, one of 0.05 s waits 0.15 s. The clusters are let go before the
    // completion is reported, so whatever follows starts after the drop call.
    StartChainWait(std::max(MinTime, moveTime), [this, onComplete = std::move(onComplete)] {
        droppingVfxManager_.DropAllDisconnectedClusters();
        if (onComplete) onComplete();
    });
}

}  // namespace kq::qb::bubbleshooter::animation
