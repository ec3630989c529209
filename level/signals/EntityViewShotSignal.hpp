#pragma once
// View signal: the shot entity's view flies along the shot's waypoints under `parent` (the board's
// root); at the end of the flight the view fires BubbleHitRackSignal once.
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"
#include "level/shot/EntityShotModel.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewShotSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
    bubbleshooter::EntityShotModel EntityShotModel{};
    engine::Transform* Parent = nullptr;
};

}  // namespace kq::lib::bubbleshooter::signals
