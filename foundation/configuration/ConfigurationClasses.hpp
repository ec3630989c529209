#pragma once
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib::configuration {

// Registers the configuration classes of the foundation: the three schedules (plain) and the
// asset-entity collection (asset, requested as "PlayfabItemsAssetEntityCollection").
void RegisterFoundationConfigurations(registry::ClassRegistry& registry);

struct ConfigurationClassNames {
    static constexpr const char* AssetEntityCollection = "KQ.Lib.AssetEntities.AssetEntityCollection";
    static constexpr const char* PlayfabItemsAssetEntityCollection = "PlayfabItemsAssetEntityCollection";  // its asset name
};

}  // namespace kq::lib::configuration
