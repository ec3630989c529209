#pragma once
// Level bus: the bubble of a character power was created on the board; its view shows the power.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewSpawnGrulkPowerAddedSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity;
};

}  // namespace kq::lib::bubbleshooter::signals
