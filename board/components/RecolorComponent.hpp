#pragma once
// Colour-bomb power-up: entities within Radius take this entity's colour.
#include <cstdint>

#include "board/components/IComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"

namespace kq::lib::rack::components {

class RecolorComponent : public Component<RecolorComponent, IPowerUpGroupComponent> {
public:
    std::int32_t Radius = 0;
    rack::PowerUpType PowerUpType() const override { return rack::PowerUpType::ColorBomb; }
};

}  // namespace kq::lib::rack::components
