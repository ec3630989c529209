#pragma once
// Kind tag of a board entity: a coloured bubble carrying a collection event's collectible.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class EventCollectibleTag : public Component<EventCollectibleTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
