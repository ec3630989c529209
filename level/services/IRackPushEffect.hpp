#pragma once
// What the board's views need of the effects when a shot meets the board: the push wave that runs
// through the board's bubbles from the point of impact.
#include "level/signals/VfxSignals.hpp"

namespace kq::qb::bubbleshooter {

class IRackPushEffect {
public:
    virtual ~IRackPushEffect() = default;
    virtual void DoRackPush(const lib::bubbleshooter::signals::VFXDataModel& data) = 0;
};

}  // namespace kq::qb::bubbleshooter
