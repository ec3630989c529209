#include "foundation/fsm/Mode.hpp"

namespace kq::lib::fsm {

std::string ToString(Mode mode) {
    switch (mode) {
        case Mode::Pop: return "Pop";
        case Mode::Push: return "Push";
        case Mode::PushPop: return "PushPop";
    }
    return std::to_string(static_cast<int32_t>(mode));
}

}  // namespace kq::lib::fsm
