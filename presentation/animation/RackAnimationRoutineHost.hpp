#pragma once
// The host of the board animation steps' frame-stepped waits. It belongs to the level context, so
// a level left while a step waits ends the wait unresumed instead of calling into groups that are
// gone with the level.
#include "platform/di/Container.hpp"
#include "platform/engine/RoutineScheduler.hpp"

namespace kq::qb::bubbleshooter::animation {

class RackAnimationRoutineHost final : public engine::RoutineHost {
public:
    using Inject = di::Deps<engine::RoutineScheduler&>;
    explicit RackAnimationRoutineHost(engine::RoutineScheduler& scheduler) : RoutineHost(scheduler) {}
};

}  // namespace kq::qb::bubbleshooter::animation
