#pragma once
// Clear-screen power-up: every unresolved entity on screen is resolved.
#include "board/components/IComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"

namespace kq::lib::rack::components {

class ClearScreenComponent : public Component<ClearScreenComponent, IPowerUpGroupComponent> {
public:
    rack::PowerUpType PowerUpType() const override { return rack::PowerUpType::ClearVisibleRack; }
};

}  // namespace kq::lib::rack::components
