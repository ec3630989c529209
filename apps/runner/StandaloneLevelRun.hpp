#pragma once
// A level file played by a person in the level runner: the file found (or the template level
// written into the runner's data folder), watched once per scaled second, and played in the
// runner's scene on its own screens (the debug label, the end screen with its reason, statistics,
// free continue and restart). A good save restarts the scene with the new level; a malformed one
// is reported and the last good level keeps running. In a window the run lasts until the window
// is closed; headless, a scripted finger plays it for a number of frames.
#include "apps/GameView.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "apps/runner/LevelRunner.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace kq::qb::presentation {
class ViewTrace;
}

namespace kq::apps {

// The project context's bundles, audio and backend must be up. 0 when the run ended (the window
// was closed or the frames ran); 1 when there is no level file to play and none can be made.
int PlayLevelFileByHand(const LevelRunnerOptions& options, contexts::ProjectContext& project, engine::FrameLoop& loop,
                        qb::bubbleshooter::BubbleShooterStandaloneManager& manager, GameView& view,
                        qb::presentation::ViewTrace* trace);

}  // namespace kq::apps
