#pragma once
// When triggered, the entity and its coloured direct neighbours are resolved.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class PopNeighbourColorBubblesComponent : public Component<PopNeighbourColorBubblesComponent> {};

}  // namespace kq::lib::rack::components
