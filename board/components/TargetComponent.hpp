#pragma once
// A shot power-up with it acts on the bubble it hits instead of attaching.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class TargetComponent : public Component<TargetComponent> {};

}  // namespace kq::lib::rack::components
