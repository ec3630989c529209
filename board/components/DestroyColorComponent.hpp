#pragma once
// Colour-remover power-up: up to Count entities of this entity's colour are destroyed.
#include <cstdint>

#include "board/components/IComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"

namespace kq::lib::rack::components {

class DestroyColorComponent : public Component<DestroyColorComponent, IPowerUpGroupComponent> {
public:
    std::int32_t Count = 0;
    rack::PowerUpType PowerUpType() const override { return rack::PowerUpType::ColorRemover; }
};

}  // namespace kq::lib::rack::components
