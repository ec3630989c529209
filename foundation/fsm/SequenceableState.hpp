#pragma once
// Shared base of the ready-made self-finishing states: holds Finished and lists it as the
// state's one public transition.
#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/ISequenceableState.hpp"

namespace kq::lib::fsm {

class SequenceableState : public AbstractState, public ISequenceableState {
public:
    Transition Finished() const override { return finished_; }
    void SetFinished(const Transition& finished) override { finished_ = finished; }
    std::vector<Transition> TransitionProperties() const override { return {finished_}; }

protected:
    // Takes Finished when it names both states; returns whether it did.
    bool TakeFinished();

private:
    Transition finished_;
};

}  // namespace kq::lib::fsm
