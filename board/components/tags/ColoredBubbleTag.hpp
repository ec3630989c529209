#pragma once
// The plain coloured bubble.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class ColoredBubbleTag : public Component<ColoredBubbleTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
