#include "level/states/TimeAimingState.hpp"

#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

std::vector<lib::fsm::Transition> TimeAimingState::TransitionProperties() const {
    auto transitions = AimingState::TransitionProperties();
    transitions.push_back(timeUp_);
    return transitions;
}

void TimeAimingState::Enter() {
    AimingState::Enter();
    timeUpListener_.Start([this] { OnLevelTimeUp(); });
}

void TimeAimingState::Leave() {
    timeUpListener_.Stop();
    AimingState::Leave();
}

void TimeAimingState::Dispose() {
    timeUpListener_.Stop();
    AimingState::Dispose();
}

void TimeAimingState::OnLevelTimeUp() {
    signalBus_.Fire(signals::AimingCancelledSignal{});
    signalBus_.Fire(signals::GameModeTimeEndedSignal{});
    TakeTransition(finiteStateMachine_, timeUp_, "TimeAimingState", "TimeUp");
}

}  // namespace kq::qb::bubbleshooter
