#pragma once
// How well the simulated player aims and chooses: the key of its per-skill settings.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter::autoplay {

enum class AutoplaySkillLevel : std::int32_t { Casual = 0, Normal = 1, Expert = 2 };
QB_ENUM_NAMES(AutoplaySkillLevel, Casual, Normal, Expert)

}  // namespace kq::qb::bubbleshooter::autoplay
