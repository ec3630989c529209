#pragma once
// The character animator's parameter names. The value order is a priority: when several
// reactions compete before the next board animation, the larger value wins.
#include <cstddef>
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class GrulkAnimationParameters : std::int32_t {
    None = 0,
    Idle = 1,
    Aiming = 2,
    HitPositive = 3,
    HitGood = 4,
    HitGreat = 5,
    HitNegative = 6,
    RackResolve = 7,
    LevelWin = 8,
    LevelFail = 9,
    PowerUp = 10,
    Worried = 11,
    PowerUpAnticipation = 12,
    RandomStateIndex = 13,
    ReturnToIdle = 14,
    ChangeCostume = 15,
    EnterCharacterCustomisation = 16,
    ExitCharacterCustomisation = 17,
    EnterBubbleShooter = 18,
    EnterCelebration = 19,
    EnterFTUE = 20,
    ExitFTUE = 21,
};
QB_ENUM_NAMES(GrulkAnimationParameters, None, Idle, Aiming, HitPositive, HitGood, HitGreat, HitNegative, RackResolve,
              LevelWin, LevelFail, PowerUp, Worried, PowerUpAnticipation, RandomStateIndex, ReturnToIdle,
              ChangeCostume, EnterCharacterCustomisation, ExitCharacterCustomisation, EnterBubbleShooter,
              EnterCelebration, EnterFTUE, ExitFTUE)

// Equality comparer of parameter keys: equal values; the hash is the value.
struct GrulkAnimationParametersComparer {
    bool operator()(GrulkAnimationParameters a, GrulkAnimationParameters b) const { return a == b; }
    std::size_t operator()(GrulkAnimationParameters value) const { return static_cast<std::size_t>(value); }
};

}  // namespace kq::qb::bubbleshooter
