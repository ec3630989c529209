#pragma once
// A level state of beat-the-clock levels: Base as it is, plus a TimeUp transition and a listener for
// the level clock running out that runs while the state is current (started after Base's entry,
// stopped before Base's leave and on disposal). The state says what running out means to it.
#include <utility>
#include <vector>

#include "foundation/fsm/Transition.hpp"
#include "level/states/LevelTimeUpListener.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

template <class Base>
class TimeUpState : public Base {
public:
    template <class... Rest>
    explicit TimeUpState(di::SignalBus& signalBus, Rest&&... rest)
        : Base(signalBus, std::forward<Rest>(rest)...), timeUpListener_(signalBus) {}

    const lib::fsm::Transition& TimeUp() const { return timeUp_; }
    void SetTimeUp(const lib::fsm::Transition& transition) { timeUp_ = transition; }
    std::vector<lib::fsm::Transition> TransitionProperties() const override {
        auto transitions = Base::TransitionProperties();
        transitions.push_back(timeUp_);
        return transitions;
    }

    void Enter() override {
        Base::Enter();
        timeUpListener_.Start([this] { OnLevelTimeUp(); });
    }
    void Leave() override {
        timeUpListener_.Stop();
        Base::Leave();
    }
    void Dispose() override {
        timeUpListener_.Stop();
        Base::Dispose();
    }

protected:
    // Called on LevelTimeUpSignal while the state is current; takes the TimeUp transition.
    virtual void OnLevelTimeUp() = 0;

    lib::fsm::Transition timeUp_;

private:
    LevelTimeUpListener timeUpListener_;
};

}  // namespace kq::qb::bubbleshooter
