#pragma once
// Hits left before the entity is resolved.
#include <cstdint>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class HealthComponent : public Component<HealthComponent> {
public:
    std::int32_t Current = 0;
};

}  // namespace kq::lib::rack::components
