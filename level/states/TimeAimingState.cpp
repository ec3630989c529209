#include "level/states/TimeAimingState.hpp"

#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

TimeAimingState::~TimeAimingState() { TimeAimingState::Dispose(); }

std::vector<lib::fsm::Transition> TimeAimingState::TransitionProperties() const {
    auto transitions = AimingState::TransitionProperties();
    transitions.push_back(timeUp_);
    return transitions;
}

void TimeAimingState::Enter() {
    AimingState::Enter();
    signalBus_.Subscribe<signals::LevelTimeUpSignal>(this, &TimeAimingState::OnLevelTimeUp);
    timeSubscribed_ = true;
}

void TimeAimingState::Leave() {
    if (timeSubscribed_) {
        signalBus_.TryUnsubscribe<signals::LevelTimeUpSignal>(this, &TimeAimingState::OnLevelTimeUp);
        timeSubscribed_ = false;
    }
    AimingState::Leave();
}

void TimeAimingState::Dispose() {
    if (timeSubscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::LevelTimeUpSignal>(this, &TimeAimingState::OnLevelTimeUp);
    }
    timeSubscribed_ = false;
    AimingState::Dispose();
}

void TimeAimingState::OnLevelTimeUp() {
    signalBus_.Fire(signals::AimingCancelledSignal{});
    signalBus_.Fire(signals::GameModeTimeEndedSignal{});
    TakeTransition(finiteStateMachine_, timeUp_, "TimeAimingState", "TimeUp");
}

}  // namespace kq::qb::bubbleshooter
