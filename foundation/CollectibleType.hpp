#pragma once
// The collectibles of collection events.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class CollectibleType : std::int32_t { None = 0, Cupcake = 1 };
QB_ENUM_NAMES(CollectibleType, None, Cupcake)

}  // namespace kq::qb::bubbleshooter
