#pragma once
// The player's inventory as the backend answers it: the item instances, the balance per currency
// code and, for currencies that recharge (lives), when they recharge. Times are Unix milliseconds.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/backend/ItemInstance.hpp"

namespace kq::lib::backend {

struct VirtualCurrencyRechargeTime {
    std::int32_t SecondsToRecharge = 0;
    std::int64_t RechargeTime = 0;  // Unix milliseconds of the next recharge
    std::int32_t RechargeMax = 0;

    bool operator==(const VirtualCurrencyRechargeTime&) const = default;
};
QB_JSON_RECORD(VirtualCurrencyRechargeTime, SecondsToRecharge, RechargeTime, RechargeMax)

struct GetUserInventoryResult {
    std::vector<ItemInstance> Inventory;
    std::map<std::string, std::int32_t> VirtualCurrency;
    std::map<std::string, VirtualCurrencyRechargeTime> VirtualCurrencyRechargeTimes;

    bool operator==(const GetUserInventoryResult&) const = default;
};
QB_JSON_RECORD(GetUserInventoryResult, Inventory, VirtualCurrency, VirtualCurrencyRechargeTimes)

}  // namespace kq::lib::backend
