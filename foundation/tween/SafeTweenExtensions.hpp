#pragma once
#include "platform/tween/Tween.hpp"

namespace kq::lib::tween {

class SafeTweenExtensions {
public:
    // Kills the tween only when it exists, is active and is playing, completing it first when
    // asked; a none, finished or paused tween is left alone.
    static void SafeKill(::tween::Tween tween, bool complete = false) {
        if (tween.IsNone() || !tween.IsActive() || !tween.IsPlaying()) return;
        tween.Kill(complete);
    }
};

}  // namespace kq::lib::tween
