#pragma once
// Project bus: a shot left the launcher. shotEntity is the shot bubble, or for a targeting
// power-up the board entity that received its components (null when it touched nothing).
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct BubbleLaunchedSignal {
    lib::rack::HexCellEntityPtr shotEntity{};
};

}  // namespace kq::lib::bubbleshooter::signals
