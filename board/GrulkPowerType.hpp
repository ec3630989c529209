#pragma once
// The power a collected character brings into a level. Declared beside the board because the
// character-power components carry it.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

enum class GrulkPowerType : std::int32_t {
    None = 0,
    Fairy = 1,
    VerticalBlast = 2,
    HorizontalBlast = 3,
    DiamondBlast = 4,
    ClusterPop = 5,
    HazardHunter = 6,
    Linker = 7,
};
QB_ENUM_RANGE(GrulkPowerType, None, Linker)

}  // namespace kq::qb::bubbleshooter::grulkpowers
