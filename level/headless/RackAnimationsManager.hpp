#pragma once
// The board animations of a headless level. Every report of the resolution pass is forwarded to the
// registered effect managers and queued in the current animation group; a group ends when the board
// announces its pass (RackResolvedSignal). On TriggerRackAnimationSignal the groups collected since
// the last playback play one after another (each for PresentationSettings' group duration, or all by
// the next frame when instant): RackAnimationStarted before the first, DestroyViewSignal for each
// entity of a group that is no longer on the board when the group ends (its view is then removed),
// RackAnimationFinished after
// the last, or at once, within the same call, when there is nothing to play. After each group the
// camera follows the board to its current lowest row (placed there when instant, otherwise the
// group lasts as long as the scroll), as the drop step of the board animation does; with nothing
// to play the scroll starts and the finish is not held back for it. Reports made in
// emulation mode (a prediction) are ignored.
#include <deque>
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/headless/IRackVfxManager.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/headless/PresentationTiming.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

class RackAnimationsManager final : public IRackAnimationsManager, public IRackVfxRegistry, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::systems::ResolutionSystemsManager&, lib::rack::IGridManager&,
                            IEntityViewManager&, const PresentationSettings&, CameraRigManager&>;
    using Interfaces = di::Interfaces<IRackAnimationsManager, IRackVfxRegistry, di::IDisposable>;

    // Subscribes to the resolution reports, the board's pass announcement and the trigger.
    RackAnimationsManager(di::SignalBus& signalBus, lib::rack::systems::ResolutionSystemsManager& resolution,
                          lib::rack::IGridManager& grid, IEntityViewManager& entityViews,
                          const PresentationSettings& presentation, CameraRigManager& cameraRig);
    ~RackAnimationsManager() override;
    RackAnimationsManager(const RackAnimationsManager&) = delete;
    RackAnimationsManager& operator=(const RackAnimationsManager&) = delete;

    void RegisterRackVfxManager(IRackVfxManager& manager) override { vfxManagers_.push_back(&manager); }

    ::input::Event<>& RackAnimationStarted() override { return rackAnimationStarted_; }
    ::input::Event<>& RackAnimationFinished() override { return rackAnimationFinished_; }

    bool IsPlaying() const { return playing_; }
    // Groups collected and not yet played (the open group counts once it holds a report).
    std::size_t PendingGroups() const;

    void Dispose() override;

private:
    struct Report {
        lib::registry::TypeId System;
        lib::rack::systems::ResolvedEntities Entities;
    };
    using Group = std::vector<Report>;

    void OnSystemResolved(lib::registry::TypeId system, const lib::rack::systems::ResolvedEntities& entities);
    void OnRackResolved();
    void OnTriggerRackAnimation();
    void CloseGroup();
    void PlayNext();
    void FinishGroup(const Group& group);
    // Scrolls the camera to the board's lowest row; the scroll's duration in seconds (0 when instant).
    float FollowRackEnd();

    di::SignalBus& signalBus_;
    lib::rack::systems::ResolutionSystemsManager& resolution_;
    lib::rack::IGridManager& grid_;
    IEntityViewManager& entityViews_;
    const PresentationSettings& presentation_;
    CameraRigManager& cameraRig_;
    std::vector<IRackVfxManager*> vfxManagers_;
    Group openGroup_;
    std::deque<Group> groups_;
    bool playing_ = false;
    bool disposed_ = false;
    ::input::Event<> rackAnimationStarted_;
    ::input::Event<> rackAnimationFinished_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
