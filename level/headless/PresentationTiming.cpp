#include "level/headless/PresentationTiming.hpp"

#include <algorithm>

#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

tween::Tween PresentationSettings::After(float timedSeconds, std::function<void()> action,
                                         engine::LifetimeToken owner) const {
    // A delayed call's clock starts with the frame after the one that made it, so even a zero delay
    // runs in the next frame, never inside the caller.
    return tween::DelayedCall(std::max(0.0f, Duration(timedSeconds)), std::move(action)).SetLink(owner);
}

}  // namespace kq::qb::bubbleshooter
