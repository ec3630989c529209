#pragma once
// Level bus: a continue adds bubbles to the launcher.
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct AddBubblesToHopperSignal {
    std::int32_t Amount = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
