#pragma once
// Gives every bubble on the grid whose colour is Random a colour from the level's AvailableColors.
#include "board/levelfile/LevelModel.hpp"

namespace kq::lib::rack {

class IRackRandomizer {
public:
    virtual ~IRackRandomizer() = default;
    // Throws std::runtime_error (naming the level) when there is a Random bubble but no colour to draw.
    virtual void Randomize(const qb::level::LevelModel& levelModel, qb::level::LevelDifficulty levelDifficulty) = 0;
};

}  // namespace kq::lib::rack
