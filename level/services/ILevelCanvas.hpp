#pragma once
// The level HUD's parts that the board's effects fly to: the character-power charge bar and the
// top bar's collectible counter. Either is null while the HUD has none; both are asked for again
// at each effect, since the HUD is made after the level's services.
#include "level/services/IChargeBarVfxTarget.hpp"
#include "level/services/ICollectibleCounterTarget.hpp"

namespace kq::qb::bubbleshooter {

class ILevelCanvas {
public:
    virtual ~ILevelCanvas() = default;
    virtual IChargeBarVfxTarget* ChargeBar() = 0;
    virtual ICollectibleCounterTarget* TopBar() = 0;
};

}  // namespace kq::qb::bubbleshooter
