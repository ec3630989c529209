#pragma once
// The animator parameters and state tags of the escort mode's rack-end character and escort
// object; a value's name is the parameter or tag name, hashed once by the views that own them.
// EscortObjectAnimationStateIndex is the value of the object's int parameter "State".
#include <cstdint>

#include "foundation/animation/AnimationUtils.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class EscortCharacterAnimationParameters : std::int32_t { HighFive = 0, Fail = 1, Idle = 2 };
QB_ENUM_NAMES(EscortCharacterAnimationParameters, HighFive, Fail, Idle)

enum class EscortCharacterAnimationStateTags : std::int32_t { HighFive = 0, Idle = 1, Fail = 2 };
QB_ENUM_NAMES(EscortCharacterAnimationStateTags, HighFive, Idle, Fail)

enum class EscortObjectAnimationParameters : std::int32_t { HighFive = 0, State = 1 };
QB_ENUM_NAMES(EscortObjectAnimationParameters, HighFive, State)

enum class EscortObjectAnimationStateIndex : std::int32_t { Idle = 0, Aiming = 1, Moving = 2 };
QB_ENUM_NAMES(EscortObjectAnimationStateIndex, Idle, Aiming, Moving)

using EscortCharacterAnimationParametersComparer = lib::animation::EnumValueComparer<EscortCharacterAnimationParameters>;
using EscortCharacterAnimationStateTagsComparer = lib::animation::EnumValueComparer<EscortCharacterAnimationStateTags>;
using EscortObjectAnimationParametersComparer = lib::animation::EnumValueComparer<EscortObjectAnimationParameters>;

}  // namespace kq::qb::bubbleshooter
