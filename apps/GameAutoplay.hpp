#pragma once
// ./play --autoplay-levels N: the simulated player plays N levels through the game's own flow
// (level, result, the metagame placeholder, the next level), and each backend answer is printed.
#include <cstdint>
#include <functional>

#include "apps/contexts/ProjectContext.hpp"

namespace kq::apps {

// Plays from the first game scene on; runFrame runs (and shows) one frame. 0 when the N levels
// were played, 1 when the run could not play them.
int PlayAutoplayLevels(contexts::ProjectContext& project, engine::FrameLoop& loop, int levels, std::int32_t seed,
                       const std::function<void()>& runFrame);

}  // namespace kq::apps
