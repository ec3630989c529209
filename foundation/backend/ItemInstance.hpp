#pragma once
// One item the player owns, as the backend's inventory lists it. UnitCurrency and UnitPrice are set
// only on the item a purchase answer reports as bought.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct ItemInstance {
    std::string ItemId;
    std::string ItemInstanceId;
    std::string ItemClass;
    std::optional<std::int32_t> RemainingUses;  // none for an item that is not consumable
    std::string UnitCurrency;
    std::uint32_t UnitPrice = 0;

    bool operator==(const ItemInstance&) const = default;
};
QB_JSON_RECORD(ItemInstance, ItemId, ItemInstanceId, ItemClass, RemainingUses, UnitCurrency, UnitPrice)

}  // namespace kq::lib::backend
