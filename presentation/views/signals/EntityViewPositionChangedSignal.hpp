#pragma once
// View signal: the entity moved to another cell (the model already holds the new cell); its view
// tweens there over Duration seconds with Ease.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewPositionChangedSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
    float Duration = 0.0f;
    tween::Ease Ease = tween::Ease::Linear;
};

}  // namespace kq::lib::bubbleshooter::signals
