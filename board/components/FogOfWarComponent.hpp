#pragma once
// The entity is hidden under fog until revealed.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class FogOfWarComponent : public Component<FogOfWarComponent> {};

}  // namespace kq::lib::rack::components
