#pragma once
// A view of the player's inventory that the inventory service keeps up to date: it is handed every
// applied inventory result.
#include "foundation/backend/GetUserInventoryResult.hpp"

namespace kq::qb::playfab {

namespace lb = kq::lib::backend;

class IInventory {
public:
    virtual ~IInventory() = default;
    virtual void UpdateInventoryData(const lb::GetUserInventoryResult& result) = 0;
};

}  // namespace kq::qb::playfab
