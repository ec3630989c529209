#pragma once
// View signal: the entity's model changed in place (a counter step, a gate switch, a fog reveal, a copied colour,
// a rotation, a theft); its view shows the new state.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewUpdateSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals
