/*
 * On entry the board's views are created, then the end graphics for the level's game mode, then
 * the background, and Finished is taken within the same call. The mode comes from the progress
 * provider's current level, the graphics from that mode's configuration entry.
 */
#include "level/states/RackViewInitializationState.hpp"

#include <string>

#include "foundation/text/EnumName.hpp"
#include "level/states/LevelStateTransitions.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

RackViewInitializationState::RackViewInitializationState(IRackViewManager& rackViewManager,
                                                         IBackgroundManager& backgroundManager,
                                                         const GameModesConfiguration& gameModes,
                                                         level::IFunnelProgressProvider& progressProvider)
    : rackViewManager_(rackViewManager),
      backgroundManager_(backgroundManager),
      gameModes_(gameModes),
      progressProvider_(progressProvider) {}

void RackViewInitializationState::Enter() {
    const std::string rackEndGfx = RackEndGfx();
    rackViewManager_.CreateRackViews();
    rackViewManager_.CreateRackEndGfx(rackEndGfx);
    // The height is read after CreateRackViews has run; moving this line up would ask for it
    // before the views exist.
    backgroundManager_.ShowBackground(rackViewManager_.RackHeight(), 0);
    TakeTransition(finiteStateMachine_, Finished(), "RackViewInitializationState", "Finished");
}

std::string RackViewInitializationState::RackEndGfx() const {
    const auto levelModel = progressProvider_.CurrentLevelModel();
    // Without a current level the mode is None, so that case takes the same path as a level of
    // mode None: its own entry first, then the one for PopAll.
    const GameModeType mode = levelModel ? levelModel->GameModeModel.GameModeType : GameModeType::None;
    if (auto entry = gameModes_.GetConfiguration(mode)) return entry->RackViewConfig().RackEndGfx();
    if (mode == GameModeType::None) {
        if (auto entry = gameModes_.GetConfiguration(GameModeType::PopAll)) {
            engine::Log::Warning("RackViewInitializationState: no game-mode entry for None; the PopAll entry is used");
            return entry->RackViewConfig().RackEndGfx();
        }
    }
    // Reached by a mode other than None that has no entry, and by None when PopAll has none
    // either. Enter does not stop on it: the empty result is passed to CreateRackEndGfx and the
    // set-up goes on.
    engine::Log::Error("RackViewInitializationState: no game-mode entry for " + lib::EnumText(mode) +
                       "; the board gets no end graphics");
    return {};
}

}  // namespace kq::qb::bubbleshooter
