#pragma once
// A state that waits before and after its work; sequence builders set the waits.

namespace kq::lib::fsm {

class IDelayableState {
public:
    virtual ~IDelayableState() = default;
    // Seconds to wait before the state's work.
    virtual void SetPreDelay(float seconds) = 0;
    // Seconds to wait after the state's work.
    virtual void SetPostDelay(float seconds) = 0;
};

}  // namespace kq::lib::fsm
