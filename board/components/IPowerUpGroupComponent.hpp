#pragma once
// Group of the components through which a shot power-up acts; each names its power-up.
#include "board/PowerUpType.hpp"

namespace kq::lib::rack::components {

class IPowerUpGroupComponent {
public:
    virtual ~IPowerUpGroupComponent() = default;
    virtual rack::PowerUpType PowerUpType() const = 0;
};

}  // namespace kq::lib::rack::components
