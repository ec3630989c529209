#pragma once
// Tags of the character animator's states that the level waits for; compared by the value's name.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class GrulkAnimationStateTag : std::int32_t { Intro = 0, LevelFail = 1, LevelWin = 2 };
QB_ENUM_NAMES(GrulkAnimationStateTag, Intro, LevelFail, LevelWin)

}  // namespace kq::qb::bubbleshooter
