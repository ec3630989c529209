#include "foundation/startup/OrderedItemType.hpp"

namespace kq::lib::startup {

std::string ToString(OrderedItemType type) {
    switch (type) {
        case OrderedItemType::Init: return "Init";
        case OrderedItemType::Reset: return "Reset";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace kq::lib::startup
