#pragma once
// What the HUD asks of the character power: turn board bubbles into power bubbles.
#include <vector>

#include "board/entities/HexCellEntity.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

class IGrulkPowerSpawner {
public:
    virtual ~IGrulkPowerSpawner() = default;
    // The entities made into power bubbles (possibly none).
    virtual std::vector<lib::rack::HexCellEntityPtr> SpawnGrulkPower(int amount) = 0;
};

}  // namespace kq::qb::bubbleshooter::grulkpowers
