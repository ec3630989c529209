#pragma once
// Marks an entity resolved (popped, destroyed or dropped) in the current pass; the cleanup rule
// empties its cell.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class RackResolutionComponent : public Component<RackResolutionComponent> {};

}  // namespace kq::lib::rack::components
