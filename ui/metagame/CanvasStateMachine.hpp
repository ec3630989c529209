#pragma once
// The state machine of a screen's presentation sequence: made without an initial state, it knows
// the screen it runs for, so that modules of such machines can reach that screen.
#include "foundation/fsm/FiniteStateMachine.hpp"

namespace storyboard {
class CanvasController;
}

namespace qb::ui::metagame {

class CanvasStateMachine final : public kq::lib::fsm::FiniteStateMachine {
public:
    explicit CanvasStateMachine(storyboard::CanvasController* canvasController) : canvasController_(canvasController) {}
    storyboard::CanvasController* CanvasController() const { return canvasController_; }

private:
    storyboard::CanvasController* canvasController_;
};

}  // namespace qb::ui::metagame
