#pragma once
// The grade of one shot, from its points.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::bubbleshooter {

enum class ShotResult : std::int32_t { Fail = 0, Normal = 1, Good = 2, Great = 3, Awesome = 4, Best = 5 };
QB_ENUM_NAMES(ShotResult, Fail, Normal, Good, Great, Awesome, Best)

}  // namespace kq::lib::bubbleshooter
