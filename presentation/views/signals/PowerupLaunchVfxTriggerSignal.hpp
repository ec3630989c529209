#pragma once
// Level bus: the power-up animation step starts; the colour remover's projectiles launch (effect
// managers listen, no view).

namespace kq::lib::bubbleshooter::signals {

struct PowerupLaunchVfxTriggerSignal {};

}  // namespace kq::lib::bubbleshooter::signals
