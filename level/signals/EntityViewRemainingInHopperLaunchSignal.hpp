#pragma once
// View signal: the celebration launches this left-over launcher bubble's view.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewRemainingInHopperLaunchSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals
