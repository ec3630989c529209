#pragma once
// How a transition changes the stack of a state machine.
#include <cstdint>
#include <string>

namespace kq::lib::fsm {

enum class Mode : int32_t {
    Pop = 0,      // unwind the stack down to the target
    Push = 1,     // put the target on top of the current state
    PushPop = 2,  // replace the current state by the target
};

// The value's name: "Pop", "Push", "PushPop".
std::string ToString(Mode mode);

}  // namespace kq::lib::fsm
