#pragma once
// Level bus: the collectibles of the running collection event gathered in this level so far.
#include <cstdint>

namespace kq::lib::bubbleshooter::signals {

struct EventCollectiblesUpdateSignal {
    std::int32_t Amount = 0;
};

}  // namespace kq::lib::bubbleshooter::signals
