#include "level/states/TimeUserInteractionState.hpp"

#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

TimeUserInteractionState::~TimeUserInteractionState() { TimeUserInteractionState::Dispose(); }

std::vector<lib::fsm::Transition> TimeUserInteractionState::TransitionProperties() const {
    auto transitions = UserInteractionState::TransitionProperties();
    transitions.push_back(timeUp_);
    return transitions;
}

void TimeUserInteractionState::Enter() {
    UserInteractionState::Enter();
    signalBus_.Subscribe<signals::LevelTimeUpSignal>(this, &TimeUserInteractionState::OnLevelTimeUp);
    timeSubscribed_ = true;
}

void TimeUserInteractionState::Leave() {
    if (timeSubscribed_) {
        signalBus_.TryUnsubscribe<signals::LevelTimeUpSignal>(this, &TimeUserInteractionState::OnLevelTimeUp);
        timeSubscribed_ = false;
    }
    UserInteractionState::Leave();
}

void TimeUserInteractionState::Dispose() {
    if (timeSubscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::LevelTimeUpSignal>(this, &TimeUserInteractionState::OnLevelTimeUp);
    }
    timeSubscribed_ = false;
    UserInteractionState::Dispose();
}

void TimeUserInteractionState::OnLevelTimeUp() {
    signalBus_.Fire(signals::GameModeTimeEndedSignal{});
    TakeTransition(finiteStateMachine_, timeUp_, "TimeUserInteractionState", "TimeUp");
}

}  // namespace kq::qb::bubbleshooter
