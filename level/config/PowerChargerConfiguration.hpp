#pragma once
// How many bubbles of the power's colour charge the character power once, by the player's
// village level.
#include <optional>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class PowerChargerConfiguration {
public:
    std::vector<int> bubblesToChargeByLevel;
};

QB_JSON_RECORD(PowerChargerConfiguration, bubblesToChargeByLevel)

// The table's entry for the village level: the first entry below 0, the last one past the end
// (each with a warning); none when the table is empty.
std::optional<int> BubblesToChargeAt(const std::vector<int>& bubblesToChargeByLevel, int villageLevel);

}  // namespace kq::qb::bubbleshooter
