#pragma once
// The animator triggers of the critter mother and of each baby; a value addresses the animator
// parameter of the same name. The comparers hash and compare values for the hash maps.
#include <cstddef>
#include <cstdint>

#include "foundation/animation/AnimationUtils.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class CritterMotherAnimationParameters : std::int32_t { None = 0, Idle = 1, BabyRelease = 2, CritterWin = 3, CritterFail = 4 };
QB_ENUM_NAMES(CritterMotherAnimationParameters, None, Idle, BabyRelease, CritterWin, CritterFail)

enum class CritterBabyAnimationParameters : std::int32_t { None = 0, BabyIntro = 1, CritterWin = 2, CritterFail = 3, Idle = 4 };
QB_ENUM_NAMES(CritterBabyAnimationParameters, None, BabyIntro, CritterWin, CritterFail, Idle)

template <class E>
using CritterAnimationParametersComparer = lib::animation::EnumValueComparer<E>;
using CritterMotherAnimationParametersComparer = CritterAnimationParametersComparer<CritterMotherAnimationParameters>;
using CritterBabyAnimationParametersComparer = CritterAnimationParametersComparer<CritterBabyAnimationParameters>;

}  // namespace kq::qb::bubbleshooter
