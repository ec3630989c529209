#pragma once
// Marker of a fairy power bubble.
#include "board/components/IComponent.hpp"

namespace kq::qb::rack::components {

class FairyPowerComponent : public lib::rack::components::Component<FairyPowerComponent> {};

}  // namespace kq::qb::rack::components
