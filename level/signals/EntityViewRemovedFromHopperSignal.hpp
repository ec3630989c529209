#pragma once
// View signal: the primary launcher bubble's view leaves the launcher for the board.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewRemovedFromHopperSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals
