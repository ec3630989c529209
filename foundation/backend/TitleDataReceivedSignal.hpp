#pragma once
#include <string>

#include "foundation/collections/OrderedMap.hpp"

namespace kq::lib::backend {

// Fired after a successful login whose answer carries title data: key -> text (JSON for the
// keys that name configuration classes), in the answer's order.
class TitleDataReceivedSignal {
public:
    explicit TitleDataReceivedSignal(OrderedMap<std::string, std::string> titleData) : titleData_(std::move(titleData)) {}
    const OrderedMap<std::string, std::string>& TitleData() const { return titleData_; }

private:
    OrderedMap<std::string, std::string> titleData_;
};

}  // namespace kq::lib::backend
