#pragma once
// Project bus: the character-power charge bar changed.
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct ChargesUpdateSignal {
    std::int32_t CurrentCharge = 0;
    std::int32_t PreviousCharge = 0;
    std::int32_t MaxCharge = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
