/*
 * Builds a planner and a player from the services of one level container and connects them, so
 * that shots planned on the board end up as scripted touches. The player holds the planner and a
 * function that turns world points into screen points. The container's services and the touch
 * source must outlive the bot.
 */
#pragma once
// The simulated player and its shot planner over one level context: the level runner's plays and
// the game's --autoplay-levels use the same one.
#include <cstdint>

#include "board/grid/HexGridService.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "level/autoplay/AutoplayConfiguration.hpp"
#include "level/autoplay/AutoplayPlayer.hpp"
#include "level/autoplay/AutoplayShotPlanner.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/highlighting/HighlightSystemsManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct AutoplayBot {
    AutoplayBot(di::Container& level, const AutoplaySettings& settings, const AutoplayGameModeSettings& modeSettings,
                std::int32_t seed, ::input::ScriptedTouchSource& touches)
        : planner({level.Resolve<BubbleShooterConfiguration>(), level.Resolve<lib::rack::HexGridService>(),
                   level.Resolve<lib::rack::systems::ResolutionSystemsManager>(),
                   level.Resolve<lib::bubbleshooter::highlighting::HighlightSystemsManager>()},
                  settings, modeSettings, seed),
          player({level.Bus(), level.Resolve<HopperManager>(), level.Resolve<grulkpowers::GrulkPowersService>(), touches,
                  [&cameraRig = level.Resolve<CameraRigManager>()](engine::Vector3 world) {
                      // The rig manager is resolved once, but its view and camera are fetched on
                      // every call, so a view that appears later is picked up.
                      const CameraRigView* view = cameraRig.GetCameraRigView();
                      const render::Camera* camera = view != nullptr ? view->Bubbles() : nullptr;
                      // Without a camera, world x and y are passed on unchanged.
                      if (camera == nullptr) return engine::Vector2{world.x, world.y};
                      const engine::Vector3 screen = camera->WorldToScreenPoint(world);
                      return engine::Vector2{screen.x, screen.y};
                  }},
                 planner) {}
    // Must stay declared before player: members are initialised in declaration order, and player's
    // constructor takes planner.
    AutoplayShotPlanner planner;
    AutoplayPlayer player;
};

}  // namespace kq::qb::bubbleshooter::autoplay
