#pragma once
// The safety net of the board replay. A rule that removes bubbles without any step or effect
// playing the removal would leave their views on screen after the model dropped them, and a shot
// would then bounce off a bubble that is gone. One second of game time after each playback ends,
// every entity the board cleaned up during it (EntityCleanupSystem's reports) whose view is still
// registered and that got no kill, drop or damage signal is killed, with an error naming the rules
// that reported it. A view an effect manager still holds for a later effect (an escort row that
// falls when the camera reaches it) is left to that manager. Each playback keeps its own marks of
// the views signalled since the one before ended, so a playback ending within a second of another
// neither loses them to the earlier sweep nor kills a view whose kill animation still runs.
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "level/headless/IRackVfxManager.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"

namespace kq::qb::bubbleshooter::animation {

class RackViewCleanupSweep final : public IRackVfxManager {
public:
    static constexpr float SweepDelay = 1.0f;
    using Inject = di::Deps<RackAnimationsManager&, di::SignalBus&, IEntityViewManager&, di::Container&>;

    RackViewCleanupSweep(RackAnimationsManager& animations, di::SignalBus& signalBus, IEntityViewManager& views,
                         di::Container& container);
    ~RackViewCleanupSweep() override;
    RackViewCleanupSweep(const RackViewCleanupSweep&) = delete;
    RackViewCleanupSweep& operator=(const RackViewCleanupSweep&) = delete;

    void ProcessSystemResolveSignal(lib::registry::TypeId resolvedSystem,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

private:
    struct Reported {
        lib::rack::HexCellEntityPtr entity;
        std::vector<lib::registry::TypeId> rules;
        bool cleanedUp = false;
    };
    using Marks = std::unordered_set<const lib::rack::HexCellEntity*>;
    // A finished playback's cleaned-up entities waiting for their sweep, with the views signalled
    // since that playback's collection began.
    struct Pending {
        std::vector<Reported> cleanedUp;
        Marks handled;
        ::tween::Tween sweep;
    };
    void OnPlaybackFinished();
    void Sweep(Pending& pending);
    void OnViewHandled(const lib::rack::HexCellEntityPtr& entity);

    RackAnimationsManager& animations_;
    di::SignalBus& signalBus_;
    IEntityViewManager& views_;
    const lib::registry::ClassRegistry& registry_;
    std::unordered_map<const lib::rack::HexCellEntity*, Reported> reported_;
    // The views signalled since the last playback ended.
    Marks handled_;
    std::list<Pending> pending_;
};

}  // namespace kq::qb::bubbleshooter::animation
