#pragma once
// The game's standard way to run an action after a delay.
#include <functional>

#include "platform/tween/Tweens.hpp"

namespace kq::lib::tween {

class TweenUtils {
public:
    // With a delay above 0: a delayed call on real time (ignoreTimescale) or game time, returned
    // so that the caller can kill it. Otherwise the action runs now and none is returned.
    static ::tween::Tween DelayedExecute(float delay, std::function<void()> action, bool ignoreTimescale = false) {
        if (delay <= 0.0f) {
            if (action) action();
            return {};
        }
        return ::tween::DelayedCall(delay, [action = std::move(action)] {
            if (action) action();
        }, ignoreTimescale);
    }
};

}  // namespace kq::lib::tween
