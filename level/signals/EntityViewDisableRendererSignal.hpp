#pragma once
// Level bus: the entity's view stays hidden until an effect reveals it.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewDisableRendererSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity;
};

}  // namespace kq::lib::bubbleshooter::signals
