#pragma once
// Radius of the bomb rule.
#include <cstdint>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class BombComponent : public Component<BombComponent> {
public:
    std::int32_t Radius = 0;
};

}  // namespace kq::lib::rack::components
