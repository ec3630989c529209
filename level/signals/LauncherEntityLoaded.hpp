#pragma once
// Level bus: the launcher's provider made an entity for the launcher queue.
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct LauncherEntityLoaded {
    lib::rack::HexCellEntityPtr BubbleEntity{};
};

}  // namespace kq::lib::bubbleshooter::signals
