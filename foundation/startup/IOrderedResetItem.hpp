#pragma once
// An item that can return to its state before start-up, forgetting player-specific data.
// Every reset item is also a start-up item.
#include "foundation/startup/IOrderedInitItem.hpp"

namespace kq::lib::startup {

class IOrderedResetItem {
public:
    virtual ~IOrderedResetItem() = default;
    // Begins the reset; the item later calls exactly one of the two, once.
    virtual void Reset(OnSuccess onSuccess, OnFailure onFailure) = 0;
};

}  // namespace kq::lib::startup
