#pragma once
// Marks an item whose StartLoading runs again when the bootstrap scene is re-entered.

namespace kq::lib::startup {

class IOrderedReinitItem {
public:
    virtual ~IOrderedReinitItem() = default;
};

}  // namespace kq::lib::startup
