#pragma once
// The entity takes the colour of a neighbour that triggers it.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class ColorCopyComponent : public Component<ColorCopyComponent> {};

}  // namespace kq::lib::rack::components
