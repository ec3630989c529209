#pragma once
// View signal: the entity's view is parented to `parent` and placed at `position` (local zero
// for a loaded launcher bubble).
#include "board/entities/HexCellEntity.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewPutIntoHopperSignal {
    static constexpr bool RoutedToEntityView = true;
    lib::rack::HexCellEntityPtr Entity{};
    engine::Vector3 Position{};
    engine::Transform* Parent = nullptr;
};

}  // namespace kq::lib::bubbleshooter::signals
