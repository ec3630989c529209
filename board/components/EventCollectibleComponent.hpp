#pragma once
// Which collectible a collection event's bubble carries.
#include "board/components/IComponent.hpp"
#include "foundation/CollectibleType.hpp"

namespace kq::lib::rack::components {

class EventCollectibleComponent : public Component<EventCollectibleComponent> {
public:
    qb::bubbleshooter::CollectibleType Type = qb::bubbleshooter::CollectibleType::None;
};

}  // namespace kq::lib::rack::components
