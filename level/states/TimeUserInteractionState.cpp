#include "level/states/TimeUserInteractionState.hpp"

#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

std::vector<lib::fsm::Transition> TimeUserInteractionState::TransitionProperties() const {
    auto transitions = UserInteractionState::TransitionProperties();
    transitions.push_back(timeUp_);
    return transitions;
}

void TimeUserInteractionState::Enter() {
    UserInteractionState::Enter();
    timeUpListener_.Start([this] { OnLevelTimeUp(); });
}

void TimeUserInteractionState::Leave() {
    timeUpListener_.Stop();
    UserInteractionState::Leave();
}

void TimeUserInteractionState::Dispose() {
    timeUpListener_.Stop();
    UserInteractionState::Dispose();
}

void TimeUserInteractionState::OnLevelTimeUp() {
    signalBus_.Fire(signals::GameModeTimeEndedSignal{});
    TakeTransition(finiteStateMachine_, timeUp_, "TimeUserInteractionState", "TimeUp");
}

}  // namespace kq::qb::bubbleshooter
