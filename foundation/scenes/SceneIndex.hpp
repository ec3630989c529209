#pragma once
// The build's scenes by index; a value's name is the name of the scene it stands for. The game
// switches between bootstrap, bubbleshooter and metagame; the last three values name scenes of
// the build that are never loaded through the scene service.
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::scenes {

enum class SceneIndex {
    bootstrap = 0,
    bubbleshooter_standalone = 1,
    bubbleshooter = 2,
    metagame = 3,
    BootstrapCanvasController = 4,
    LoadingScreenCanvasController = 12,
    BubbleShooterStandaloneCanvasController = 18,
};
QB_ENUM_NAMES(SceneIndex, bootstrap, bubbleshooter_standalone, bubbleshooter, metagame, BootstrapCanvasController,
              LoadingScreenCanvasController, BubbleShooterStandaloneCanvasController)

}  // namespace kq::lib::scenes
