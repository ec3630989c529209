#pragma once
// Project bus: the results of a won level (LevelNumber is 1-based; CollectiblesIcon is the icon's
// asset name, empty when sent by the won state).
#include <cstdint>
#include <string>

namespace kq::lib::bubbleshooter::signals {

struct LevelResultsSignal {
    std::int32_t LevelNumber = 0;
    std::int32_t Stars = 0;
    std::int32_t Score = 0;
    std::int32_t CollectiblesCounter = 0;
    std::string CollectiblesIcon{};
};

}  // namespace kq::lib::bubbleshooter::signals
