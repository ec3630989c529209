#pragma once
// The age group the player chose at the legal notice's age gate.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::legal {

enum class AgeGroupType : std::int32_t { Unknown = 0, A = 1, B = 2 };
QB_ENUM_NAMES(AgeGroupType, Unknown, A, B)

}  // namespace kq::lib::legal
