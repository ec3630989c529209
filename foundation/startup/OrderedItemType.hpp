#pragma once
// The kind of a run of the ordered start-up.
#include <cstdint>
#include <string_view>

#include "foundation/text/EnumName.hpp"

namespace kq::lib::startup {

enum class OrderedItemType : int32_t {
    Init = 0,
    Reset = 1,
};

}  // namespace kq::lib::startup

// "Init", "Reset".
template <>
struct kq::lib::EnumNameTrait<kq::lib::startup::OrderedItemType> {
    static std::string_view Name(kq::lib::startup::OrderedItemType type);
};
