#pragma once
// Level bus: the number of entities still to clear.
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct EntitiesRemainingSignal {
    std::int32_t EntitiesRemaining = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
