#pragma once
// The kind of a run of the ordered start-up.
#include <cstdint>
#include <string>

namespace kq::lib::startup {

enum class OrderedItemType : int32_t {
    Init = 0,
    Reset = 1,
};

// The value's name: "Init", "Reset".
std::string ToString(OrderedItemType type);

}  // namespace kq::lib::startup
