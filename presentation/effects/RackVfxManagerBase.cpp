/*
 * Delegates a delayed action to a tween linked to the manager's lifetime token, which the
 * destructor ends first.
 */
#include "presentation/effects/RackVfxManagerBase.hpp"

#include "foundation/tween/TweenUtils.hpp"

namespace kq::qb::bubbleshooter::effects {

void RackVfxManagerBase::After(float delay, std::function<void()> action) {
    lib::tween::TweenUtils::DelayedExecute(delay, std::move(action)).SetLink(lifetime_.Token());
}

}  // namespace kq::qb::bubbleshooter::effects
