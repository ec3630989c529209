#pragma once
// How a transition changes the stack of a state machine.
#include <cstdint>
#include <string_view>

#include "foundation/text/EnumName.hpp"

namespace kq::lib::fsm {

enum class Mode : int32_t {
    Pop = 0,      // unwind the stack down to the target
    Push = 1,     // put the target on top of the current state
    PushPop = 2,  // replace the current state by the target
};

}  // namespace kq::lib::fsm

// "Pop", "Push", "PushPop".
template <>
struct kq::lib::EnumNameTrait<kq::lib::fsm::Mode> {
    static std::string_view Name(kq::lib::fsm::Mode mode);
};
