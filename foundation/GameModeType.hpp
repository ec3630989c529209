#pragma once
// The game modes a level can be played in. None is played as PopAll.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb {

enum class GameModeType : std::int32_t { None = 0, PopAll = 1, CritterRescue = 2, EscortMode = 3, TimeAttack = 4 };
QB_ENUM_NAMES(GameModeType, None, PopAll, CritterRescue, EscortMode, TimeAttack)

}  // namespace kq::qb
