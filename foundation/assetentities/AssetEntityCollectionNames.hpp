#pragma once

namespace kq::lib::assetentities {

// The asset names under which asset-entity collections are requested.
struct AssetEntityCollectionNames {
    static constexpr const char* PLAYFAB_ITEMS = "PlayfabItemsAssetEntityCollection";
};

}  // namespace kq::lib::assetentities
