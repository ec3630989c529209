#pragma once
// The difficulty enumerations of a level file: the tag shown with a level, and the player's
// difficulty that selects the board settings.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::level {

enum class LevelDifficultyTag : std::int32_t { Normal = 0, Hard = 1, SuperHard = 2 };
QB_ENUM_NAMES(LevelDifficultyTag, Normal, Hard, SuperHard)

enum class LevelDifficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };
QB_ENUM_NAMES(LevelDifficulty, Easy, Medium, Hard)

}  // namespace kq::qb::level
