#pragma once
// The entity destroys a neighbouring entity that triggers it.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class SpikesComponent : public Component<SpikesComponent> {};

}  // namespace kq::lib::rack::components
