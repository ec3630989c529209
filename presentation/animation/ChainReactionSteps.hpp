#pragma once
// The chain steps of a board animation group:
// - HitRackChainReaction (at least 0.05 s): plays when the group holds a HitRackSystem report and
//   fires HitRackTriggerSignal for each of its entities, in order, after its wait has started, so
//   the match and blast effects it sets off are waited for;
// - PowerupUsage (no minimum): plays when the group holds a report of a power-up rule
//   (DestroyColorSystem) and fires PowerupLaunchVfxTriggerSignal;
// - DropAfterPassiveSystemsChain (every group): moves the camera to show the board's lowest row;
//   with the camera in place (a move under 0.01 s) and no falling cluster prepared it is done
//   within Start, otherwise it waits max(0.15 s, the move's time) and any effects announced
//   meanwhile, then lets every prepared cluster without a hold on the board fall.
#include <unordered_set>

#include "level/camera/CameraRigManager.hpp"
#include "presentation/animation/BaseChainReactionStep.hpp"
#include "presentation/effects/IDroppingVfxManager.hpp"

namespace kq::qb::bubbleshooter::animation {

class HitRackChainReaction final : public BaseChainReactionStep {
public:
    using Inject = di::Deps<di::SignalBus&, RackAnimationRoutineHost&>;
    static constexpr float MinTime = 0.05f;
    HitRackChainReaction(di::SignalBus& signalBus, RackAnimationRoutineHost& routines);

    bool Init(const RackResolvedSystems& resolvedSystems) override;
    void Start(std::function<void()> onComplete) override;

private:
    lib::rack::systems::ResolvedEntities hitRackTriggerEntities_;
};

class PowerupUsage final : public BaseChainReactionStep {
public:
    using Inject = di::Deps<di::SignalBus&, RackAnimationRoutineHost&>;
    PowerupUsage(di::SignalBus& signalBus, RackAnimationRoutineHost& routines);

    bool Init(const RackResolvedSystems& resolvedSystems) override;
    void Start(std::function<void()> onComplete) override;

private:
    std::unordered_set<lib::registry::TypeId> powerupSystems_;
};

class DropAfterPassiveSystemsChain final : public BaseChainReactionStep {
public:
    using Inject = di::Deps<di::SignalBus&, RackAnimationRoutineHost&, IDroppingVfxManager&, CameraRigManager&>;
    static constexpr float MinTime = 0.15f;
    DropAfterPassiveSystemsChain(di::SignalBus& signalBus, RackAnimationRoutineHost& routines,
                                 IDroppingVfxManager& droppingVfxManager, CameraRigManager& cameraRigManager);

    bool Init(const RackResolvedSystems&) override { return true; }
    void Start(std::function<void()> onComplete) override;

private:
    IDroppingVfxManager& droppingVfxManager_;
    CameraRigManager& cameraRigManager_;
};

}  // namespace kq::qb::bubbleshooter::animation
