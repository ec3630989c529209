#pragma once
// The effects pooled as plain scene objects; each pool keeps its instances under a group object
// named after the value followed by "Pool" (BubbleBurstPool, ...).
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class PrefabPool : int32_t {
    GrulkPowerVfx = 0,
    BubbleBurst = 1,
    BubbleMatch = 2,
    BubbleScore = 3,
    PowerSpawn = 4,
    LeafHealthOne = 5,
    LeafHealthTwo = 6,
    GrulkPowerCellBlast = 7,
    GrulkPowerCenterVerticalBlast = 8,
    GrulkPowerCenterHorizontalBlast = 9,
    GrulkPowerCenterDiamondBlast = 10,
    PowerUpColorBombImpact = 11,
    PowerUpColorRemoverImpact = 12,
    PowerUpMultiMatcherImpact = 13,
};
QB_ENUM_NAMES(PrefabPool, GrulkPowerVfx, BubbleBurst, BubbleMatch, BubbleScore, PowerSpawn, LeafHealthOne,
              LeafHealthTwo, GrulkPowerCellBlast, GrulkPowerCenterVerticalBlast, GrulkPowerCenterHorizontalBlast,
              GrulkPowerCenterDiamondBlast, PowerUpColorBombImpact, PowerUpColorRemoverImpact,
              PowerUpMultiMatcherImpact)

}  // namespace kq::qb::bubbleshooter
