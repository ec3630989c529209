#pragma once
// A candidate shot of the simulated player: the predicted shot, how many board entities its aim
// highlights, and the score the board gave it when the shot was tried on a copy.
#include <cstdint>

#include "level/shot/EntityShotModel.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct PossibleShot {
    PossibleShot(lib::bubbleshooter::EntityShotModel shotModel, std::int32_t highlightCount)
        : ShotModel(std::move(shotModel)), HighlightCount(highlightCount) {}

    lib::bubbleshooter::EntityShotModel ShotModel;
    std::int32_t HighlightCount = 0;
    std::int32_t Score = 0;
};

}  // namespace kq::qb::bubbleshooter::autoplay
