#pragma once
// Marks a cell where the level file prefers power bubbles to appear.
#include "board/components/IComponent.hpp"

namespace kq::qb::rack::components {

class GrulkPowerPlacementComponent : public lib::rack::components::Component<GrulkPowerPlacementComponent> {};

}  // namespace kq::qb::rack::components
