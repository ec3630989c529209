#pragma once
// Builds the board's views, the mode's board-end graphics and the background, then moves on.
#include "foundation/fsm/SequenceableState.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/services/IBackgroundManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class RackViewInitializationState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<IRackViewManager&, IBackgroundManager&, const GameModesConfiguration&,
                            level::IFunnelProgressProvider&>;

    RackViewInitializationState(IRackViewManager& rackViewManager, IBackgroundManager& backgroundManager,
                                const GameModesConfiguration& gameModes,
                                level::IFunnelProgressProvider& progressProvider);

    void Enter() override;

private:
    // The rack-end graphics of the level's mode; a level of mode None without its own entry uses
    // the clear-the-board entry (warning); no entry at all gives none (error).
    std::string RackEndGfx() const;

    IRackViewManager& rackViewManager_;
    IBackgroundManager& backgroundManager_;
    const GameModesConfiguration& gameModes_;
    level::IFunnelProgressProvider& progressProvider_;
};

}  // namespace kq::qb::bubbleshooter
