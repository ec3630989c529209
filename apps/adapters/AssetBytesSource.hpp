#pragma once
// The asset bytes the audio and localisation services read, served by the context's asset
// factory, so that every asset of the game comes through that one factory.
#include "foundation/assets/AssetFactory.hpp"
#include "foundation/assets/IAssetSource.hpp"

namespace kq::adapters {

class AssetBytesSource final : public lib::assetbundles::IAssetSource {
public:
    using Inject = di::Deps<lib::assetbundles::AssetFactory&>;
    using Interfaces = di::Interfaces<lib::assetbundles::IAssetSource>;
    explicit AssetBytesSource(lib::assetbundles::AssetFactory& assets) : assets_(assets) {}

    std::optional<std::vector<std::uint8_t>> GetBytes(const std::string& assetName) const override {
        const auto bytes = assets_.GetAsset<lib::assetbundles::BytesAsset>(assetName);
        if (!bytes) return std::nullopt;
        return *bytes;
    }

private:
    lib::assetbundles::AssetFactory& assets_;
};

}  // namespace kq::adapters
