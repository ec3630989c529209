#pragma once
// Where configuration assets come from: the asset factory's lookup of a configuration asset by
// name in the loaded asset bundles.
#include <memory>
#include <string>

#include "foundation/configuration/IConfiguration.hpp"

namespace kq::lib::configuration {

class IAssetSource {
public:
    virtual ~IAssetSource() = default;
    // The configuration asset of that name, or null when there is none.
    virtual std::shared_ptr<IConfiguration> GetAsset(const std::string& name) = 0;
};

}  // namespace kq::lib::configuration
