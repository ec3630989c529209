#pragma once
// What the level screen sets on the popups it opens, before they appear. The popups' classes
// implement these; the level screen finds them on the transition's destination.
#include <functional>

#include "board/PowerUpType.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"

namespace kq::qb::level_ui {

// The continue offer: which kind of continue it sells.
class IDesperateBuyPopup {
public:
    virtual ~IDesperateBuyPopup() = default;
    virtual void Setup(bubbleshooter::DesperateBuyType type) = 0;
};

// The quit confirmation: what its quit and continue buttons do.
class IQuitConfirmationPopup {
public:
    virtual ~IQuitConfirmationPopup() = default;
    virtual void SetCallbacks(std::function<void()> onQuit, std::function<void()> onContinue) = 0;
};

// The power-up purchase: which power-up it offers.
class IPowerUpBuyPopup {
public:
    virtual ~IPowerUpBuyPopup() = default;
    virtual void Setup(lib::rack::PowerUpType type) = 0;
};

// The character-power popups: which character's power they show.
class IGrulkPowerInfoPopup {
public:
    virtual ~IGrulkPowerInfoPopup() = default;
    virtual void Setup(bubbleshooter::GrulkCharacter grulk) = 0;
};

}  // namespace kq::qb::level_ui
