#pragma once
// A feature that rewrites the machine driving one screen.

namespace di {
class Container;
}
namespace storyboard {
class CanvasController;
}

namespace kq::lib::fsm {

class FiniteStateMachine;

class ICanvasFSMModifier {
public:
    virtual ~ICanvasFSMModifier() = default;
    // Rewrites the screen's machine, creating states through the container; returns the machine.
    virtual FiniteStateMachine& ModifyGameFlow(FiniteStateMachine& stateMachine, di::Container& container,
                                               storyboard::CanvasController& canvasController) = 0;
};

}  // namespace kq::lib::fsm
