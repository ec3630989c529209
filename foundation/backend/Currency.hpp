#pragma once
// The backend's virtual currencies; each value's name is the currency code.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::backend {

enum class Currency : std::int32_t { GE = 0, LV = 1, ST = 2 };
QB_ENUM_NAMES(Currency, GE, LV, ST)

}  // namespace kq::lib::backend
