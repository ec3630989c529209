#pragma once
// The level HUD's parts that the board's effects fly to: the character-power charge bar and the
// top bar's collectible counter. Either is null while the HUD has none.
#include "level/headless/ChargeBarController.hpp"
#include "level/headless/TopBarView.hpp"

namespace kq::qb::bubbleshooter {

class ILevelCanvas {
public:
    virtual ~ILevelCanvas() = default;
    virtual ChargeBarController* ChargeBar() = 0;
    virtual TopBarView* TopBar() = 0;
};

}  // namespace kq::qb::bubbleshooter
