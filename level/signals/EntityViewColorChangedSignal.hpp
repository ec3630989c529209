#pragma once
// View signal: the entity's view re-reads the entity's colour.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewColorChangedSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals
