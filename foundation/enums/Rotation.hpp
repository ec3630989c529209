#pragma once
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::utils::enums {

// Clockwise and CounterClockwise are aliases of CW and CCW.
enum class Rotation { None = 0, CW = 1, CCW = 2, Clockwise = 1, CounterClockwise = 2 };
QB_ENUM_NAMES(Rotation, None, CW, CCW)

}  // namespace kq::lib::utils::enums
