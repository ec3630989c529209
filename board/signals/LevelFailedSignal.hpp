#pragma once
// Project-wide: the level just lost or abandoned (fired on a loss and when the player quits a
// level). Declared beside the win signal.
#include <string>
#include <utility>

namespace kq::qb::level {

class LevelFailedSignal {
public:
    explicit LevelFailedSignal(std::string levelId) : LevelId(std::move(levelId)) {}
    const std::string LevelId;
};

}  // namespace kq::qb::level
