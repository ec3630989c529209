#pragma once
// Project bus: the launcher's remaining count changed (-1 for an unlimited launcher).
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct RemainingBubblesChangedSignal {
    std::int32_t Bubbles = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
