#pragma once
// Owns a set of screen-machine modifiers and applies those that apply.
#include <vector>

#include "foundation/fsm/ICanvasFSMModifier.hpp"

namespace kq::lib::fsm {

class ICanvasFSMModuleManager {
public:
    virtual ~ICanvasFSMModuleManager() = default;
    // Applies the modifiers it owns to the screen's machine; returns those it applied (still owned by it).
    virtual std::vector<ICanvasFSMModifier*> ApplyModules(FiniteStateMachine& stateMachine, di::Container& container,
                                                          storyboard::CanvasController& canvasController) = 0;
};

}  // namespace kq::lib::fsm
