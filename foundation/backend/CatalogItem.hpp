#pragma once
// One item of the backend catalogue: its id and class, tags, custom data (JSON text), prices per
// currency code, bundle contents and consumable rules.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct CatalogItemBundleInfo {
    std::vector<std::string> BundledItems;  // one entry per item granted, repeats allowed
    std::map<std::string, std::uint32_t> BundledVirtualCurrencies;

    bool operator==(const CatalogItemBundleInfo&) const = default;
};
QB_JSON_RECORD(CatalogItemBundleInfo, BundledItems, BundledVirtualCurrencies)

struct CatalogItemConsumableInfo {
    std::optional<std::uint32_t> UsageCount;   // uses of one instance
    std::optional<std::uint32_t> UsagePeriod;  // seconds an instance lasts
    std::string UsagePeriodGroup;

    bool operator==(const CatalogItemConsumableInfo&) const = default;
};
QB_JSON_RECORD(CatalogItemConsumableInfo, UsageCount, UsagePeriod, UsagePeriodGroup)

struct CatalogItem {
    std::string ItemId;
    std::string ItemClass;
    std::vector<std::string> Tags;
    std::string CustomData;
    std::map<std::string, std::uint32_t> VirtualCurrencyPrices;
    std::optional<CatalogItemBundleInfo> Bundle;
    std::optional<CatalogItemConsumableInfo> Consumable;
    std::string ItemImageUrl;

    bool operator==(const CatalogItem&) const = default;
};
QB_JSON_RECORD(CatalogItem, ItemId, ItemClass, Tags, CustomData, VirtualCurrencyPrices, Bundle, Consumable,
               ItemImageUrl)

}  // namespace kq::lib::backend
