/*
 * Has no settings of its own: its presence and the power-up type it reports are all that it
 * offers.
 */
#pragma once
// The multi-matcher power-up's rule.
#include "board/components/IComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"

namespace kq::lib::rack::components {

class MultiMatchComponent : public Component<MultiMatchComponent, IPowerUpGroupComponent> {
public:
    rack::PowerUpType PowerUpType() const override { return rack::PowerUpType::MultiMatcher; }
};

}  // namespace kq::lib::rack::components
