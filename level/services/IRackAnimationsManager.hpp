#pragma once
// What the level flow needs of the board animations: when the replay of a shot's resolution starts
// and when it has ended (at once when there is nothing to replay).
#include "platform/input/Event.hpp"

namespace kq::qb::bubbleshooter {

class IRackAnimationsManager {
public:
    virtual ~IRackAnimationsManager() = default;
    virtual ::input::Event<>& RackAnimationStarted() = 0;
    virtual ::input::Event<>& RackAnimationFinished() = 0;
};

}  // namespace kq::qb::bubbleshooter
