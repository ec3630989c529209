#pragma once
#include <vector>

#include "foundation/backend/ItemInstance.hpp"

namespace kq::lib::backend {

// Fired with the item instances a purchase answer returned.
class ItemPurchasedSignal {
public:
    explicit ItemPurchasedSignal(std::vector<ItemInstance> items) : items_(std::move(items)) {}
    const std::vector<ItemInstance>& Items() const { return items_; }

private:
    std::vector<ItemInstance> items_;
};

}  // namespace kq::lib::backend
