#pragma once
// How the aim line is styled: a shot of the power-up group draws the power-up line, every other
// shot the default one.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class AimLineType : std::int32_t { None = 0, DefaultAimLine = 1, PowerUpAimLine = 2 };
QB_ENUM_NAMES(AimLineType, None, DefaultAimLine, PowerUpAimLine)

}  // namespace kq::qb::bubbleshooter
