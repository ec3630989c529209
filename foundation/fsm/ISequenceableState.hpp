#pragma once
// A state that makes a move by itself when its work is done.
#include "foundation/fsm/IState.hpp"

namespace kq::lib::fsm {

class ISequenceableState : public virtual IState {
public:
    // The move the state makes when it is done; not configured by default.
    virtual Transition Finished() const = 0;
    virtual void SetFinished(const Transition& finished) = 0;
};

}  // namespace kq::lib::fsm
