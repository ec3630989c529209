#pragma once
// The one check a level model passes before anything is built from its numbers: the board's size,
// every entity inside the grid, known difficulty and colour values, the launcher's count, the time limit,
// ordered cluster sizes, and launcher and board entities whose components can be made. A level that
// fails is refused whole, with a message that names the level, the field and the value.
#include <cstdint>
#include <optional>
#include <string>

#include "board/levelfile/LevelModel.hpp"

namespace kq::lib::registry {
class ClassRegistry;
}

namespace kq::qb::bubbleshooter {
class BubbleShooterConfiguration;
}

namespace kq::qb::level {

struct LevelLimits {
    std::int32_t columns = 0;  // grid columns (odd rows have one fewer)
    std::int32_t additionalRows = 0;  // grid rows beyond RowCount (the grid has RowCount + this + 1)
    std::int32_t maxRowCount = 1000;
    std::int32_t maxHopperEntityCount = 10000;
    float maxTimeSeconds = 86400.0f;

    static LevelLimits From(const bubbleshooter::BubbleShooterConfiguration& configuration);
};

// The first fault of the level, or nothing when it can be played. With a registry, every component
// of the board entities and scripted launcher bubbles must be made from its class and data.
std::optional<std::string> ValidateLevelModel(const LevelModel& level, const LevelLimits& limits,
                                              const lib::registry::ClassRegistry* registry = nullptr);

}  // namespace kq::qb::level
