#pragma once
// Project-wide: the level just won. Declared with the board because the board's
// colour list listens to the win.
#include <string>
#include <utility>

namespace kq::qb::level {

class LevelCompleteSignal {
public:
    explicit LevelCompleteSignal(std::string levelId) : LevelId(std::move(levelId)) {}
    const std::string LevelId;
};

}  // namespace kq::qb::level
