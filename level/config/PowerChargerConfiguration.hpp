#pragma once
// How many bubbles of the power's colour charge the character power once, by the player's
// village level.
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class PowerChargerConfiguration {
public:
    std::vector<int> bubblesToChargeByLevel;
};

QB_JSON_RECORD(PowerChargerConfiguration, bubblesToChargeByLevel)

}  // namespace kq::qb::bubbleshooter
