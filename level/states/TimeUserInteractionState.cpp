/*
 * When the clock runs out before an aim, the end of play is fired ahead of the TimeUp transition;
 * no aim cancellation is sent here.
 */
#include "level/states/TimeUserInteractionState.hpp"

#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

void TimeUserInteractionState::OnLevelTimeUp() {
    signalBus_.Fire(signals::GameModeTimeEndedSignal{});
    TakeTransition(finiteStateMachine_, timeUp_, "TimeUserInteractionState", "TimeUp");
}

}  // namespace kq::qb::bubbleshooter
