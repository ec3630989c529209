/*
 * When the level clock runs out during an aim, the cancellation is fired first, then the end of
 * play, and the TimeUp transition is requested only after both.
 */
#include "level/states/TimeAimingState.hpp"

#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

void TimeAimingState::OnLevelTimeUp() {
    signalBus_.Fire(signals::AimingCancelledSignal{});
    signalBus_.Fire(signals::GameModeTimeEndedSignal{});
    TakeTransition(finiteStateMachine_, timeUp_, "TimeAimingState", "TimeUp");
}

}  // namespace kq::qb::bubbleshooter
