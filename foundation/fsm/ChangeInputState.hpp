#pragma once
// A state that locks or unlocks player input on entry, then moves on by its Finished at once
// (from inside Enter) when Finished is configured.
#include <optional>

#include "foundation/fsm/SequenceableState.hpp"

namespace di {
class SignalBus;
}

namespace kq::lib::fsm {

class ChangeInputState : public SequenceableState {
public:
    // The bus must declare ChangeInputStateSignal.
    explicit ChangeInputState(di::SignalBus& signalBus);

    // Stores the flags of the signal to send; returns the state for chaining.
    ChangeInputState& Setup(std::optional<bool> uiEnabled, std::optional<bool> gesturesEnabled, bool forceNewState);
    // Both kinds of input to the value, not forced.
    ChangeInputState& Setup(bool allInputState);

    void Enter() override;

private:
    di::SignalBus& signalBus_;
    std::optional<bool> uiEnabled_;
    std::optional<bool> gesturesEnabled_;
    bool forceNewState_ = false;
};

}  // namespace kq::lib::fsm
