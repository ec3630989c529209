#pragma once
// The art attached to backend catalogue items. Stands in for the asset-entity collection until
// asset entities are built: it keeps its serialised entity list as JSON.
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonCodec.hpp"

namespace kq::lib::assetentities {

class AssetEntityCollection final : public configuration::IAssetConfiguration {
public:
    serialization::Json entitiesList = serialization::Json::array();
};

}  // namespace kq::lib::assetentities
