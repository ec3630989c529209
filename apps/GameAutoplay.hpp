#pragma once
// ./play --autoplay-levels N: the simulated player plays N levels through the game's own flow
// (level, result, the metagame placeholder, the next level), and each backend answer is printed.
#include <cstdint>
#include <functional>

#include "apps/contexts/ProjectContext.hpp"

namespace kq::apps {

// Plays from the first game scene on; runFrame runs (and shows) one frame and answers false once
// the player has closed the window, which ends the run at once. 0 when the N levels were played or
// the window was closed, 1 when the run could not play them.
int PlayAutoplayLevels(contexts::ProjectContext& project, engine::FrameLoop& loop, int levels, std::int32_t seed,
                       const std::function<bool()>& runFrame);

}  // namespace kq::apps
