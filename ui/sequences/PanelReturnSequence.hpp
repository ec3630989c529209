#pragma once
// One panel's return sequence for one metagame scene: the input its chain requested, the builder
// (which keeps every state it made alive) and the panel's machine with the chain injected. When
// the scene ends before the chain reached its exit state, End gives the input back.
#include <memory>

#include "ui/metagame/CanvasStateMachine.hpp"
#include "ui/sequences/ReturnSequenceBuilders.hpp"

namespace qb::ui::sequences {

class PanelReturnSequence {
public:
    explicit PanelReturnSequence(di::SignalBus& signalBus) : input_(signalBus) {}
    SequenceInputLedger& Input() { return input_; }
    // Injects the builder's chain (empty entry transition, PushPop) into a new machine bound to the
    // canvas; false, and no machine, when the chain is empty.
    bool Build(std::unique_ptr<BaseStateSequenceBuilder> builder, storyboard::CanvasController* boundTo);
    metagame::CanvasStateMachine* StateMachine() const { return machine_.get(); }
    void End() { input_.Balance(); }

private:
    SequenceInputLedger input_;
    std::unique_ptr<BaseStateSequenceBuilder> builder_;
    std::unique_ptr<metagame::CanvasStateMachine> machine_;
};

// The event part of the Challenges panel: the panel's sequence, built once per scene for an event
// that still has a reward to claim.
class EventPanelController {
public:
    EventPanelController(const ReturnSequenceServices& services, di::SignalBus& signalBus)
        : services_(services), sequence_(signalBus) {}
    // wonEventLevel: the won-level result is set and the event is the progress provider. The
    // machine is bound to the main screen.
    void SetupActiveEvent(const ChallengeViews& views, bool wonEventLevel, storyboard::CanvasController* mainScreen);
    metagame::CanvasStateMachine* StateMachine() const { return sequence_.StateMachine(); }
    void End() { sequence_.End(); }

private:
    const ReturnSequenceServices& services_;
    PanelReturnSequence sequence_;
};

}  // namespace qb::ui::sequences
