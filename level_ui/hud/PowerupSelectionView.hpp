#pragma once
// The panel of power-up buttons: a tap raises OnPowerUpSelected with the button's type, except
// while the panel slides.
#include "board/PowerUpType.hpp"
#include "platform/ui/Event.hpp"
#include "ui/framework/SimpleTransition.hpp"

namespace kq::qb::level_ui {

class PowerupSelectionView : public ::qb::ui::framework::BaseView {
public:
    ::ui::Event<lib::rack::PowerUpType> OnPowerUpSelected;

    // Bound in the layout to each power-up button.
    void OnPowerupButtonClicked(lib::rack::PowerUpType type) {
        if (Transition() != nullptr && Transition()->IsTweening()) return;
        OnPowerUpSelected.Invoke(type);
    }
};

}  // namespace kq::qb::level_ui
