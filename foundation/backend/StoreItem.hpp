#pragma once
// One item of a backend store: a catalogue item with the store's own prices and custom data.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct StoreItem {
    std::string ItemId;
    std::map<std::string, std::uint32_t> VirtualCurrencyPrices;
    std::string CustomData;
    std::optional<std::uint32_t> DisplayPosition;

    bool operator==(const StoreItem&) const = default;
};
QB_JSON_RECORD(StoreItem, ItemId, VirtualCurrencyPrices, CustomData, DisplayPosition)

}  // namespace kq::lib::backend
