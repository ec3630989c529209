#pragma once
// What one play of the simulated player used: the bubbles it launched and the character powers it
// set off.
#include <cstdint>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct AutoplayResult {
    std::int32_t UsedBubbles = 0;
    std::int32_t GrulkPowerDischarges = 0;
};
QB_JSON_RECORD(AutoplayResult, UsedBubbles, GrulkPowerDischarges)

}  // namespace kq::qb::bubbleshooter::autoplay
