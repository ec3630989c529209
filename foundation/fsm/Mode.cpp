/*
 * Supplies the text of each stack mode; a value outside the enumeration yields empty text.
 */
#include "foundation/fsm/Mode.hpp"

std::string_view kq::lib::EnumNameTrait<kq::lib::fsm::Mode>::Name(kq::lib::fsm::Mode mode) {
    using kq::lib::fsm::Mode;
    switch (mode) {
        case Mode::Pop: return "Pop";
        case Mode::Push: return "Push";
        case Mode::PushPop: return "PushPop";
    }
    return {};
}
