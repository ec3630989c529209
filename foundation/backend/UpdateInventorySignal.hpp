#pragma once
#include <optional>

#include "foundation/backend/GetUserInventoryResult.hpp"

namespace kq::lib::backend {

// Asks the inventory to apply an inventory result, or, without one, to reload from the backend.
class UpdateInventorySignal {
public:
    UpdateInventorySignal() = default;
    explicit UpdateInventorySignal(GetUserInventoryResult inventory) : inventory_(std::move(inventory)) {}
    const std::optional<GetUserInventoryResult>& PlayfabUserInventoryResult() const { return inventory_; }
    void SetPlayfabUserInventoryResult(std::optional<GetUserInventoryResult> inventory) {
        inventory_ = std::move(inventory);
    }

private:
    std::optional<GetUserInventoryResult> inventory_;
};

}  // namespace kq::lib::backend
