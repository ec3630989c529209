#pragma once
// The shop's configuration asset: the view for an empty shop and the stores the shop screen
// shows, in order.
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::shop {

struct StoreConfiguration {
    std::string storeID;  // the backend store id, unique within the list
    std::string shopBundleLocaKey;
    std::string storePrefabName;
    float spacing = 0.0f;
};
QB_JSON_RECORD(StoreConfiguration, storeID, shopBundleLocaKey, storePrefabName, spacing)

class ShopConfiguration final : public configuration::IAssetConfiguration {
public:
    static constexpr const char* FullName = "KQ.Lib.Shop.ShopConfiguration";
    std::string emptyStorePrefabName;
    std::vector<StoreConfiguration> activeStores;
};
QB_JSON_RECORD(ShopConfiguration, emptyStorePrefabName, activeStores)

// Registers the shop's configuration classes and offer classes with the registry.
void RegisterShopClasses(registry::ClassRegistry& registry);

}  // namespace kq::lib::shop
