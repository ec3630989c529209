#pragma once
// The board's and the level's configuration records by full class name. A configuration asset is
// named after its class (the full name's last part); its data come through the context's asset
// factory, the one way the game reaches an asset.
#include "board/config/IConfigurationSource.hpp"
#include "foundation/assets/AssetFactory.hpp"

namespace kq::adapters {

class ConfigurationSource final : public lib::configs::IConfigurationSource {
public:
    using Inject = di::Deps<lib::assetbundles::AssetFactory&>;
    using Interfaces = di::Interfaces<lib::configs::IConfigurationSource>;
    explicit ConfigurationSource(lib::assetbundles::AssetFactory& assets) : assets_(assets) {}

    std::optional<lib::serialization::Json> GetConfigurationData(std::string_view fullName) const override;

    // "KQ.QB.BubbleShooter.BubbleShooterConfiguration" -> "BubbleShooterConfiguration"; a text
    // after a comma (an assembly name) is ignored.
    static std::string AssetNameOf(std::string_view fullName);

private:
    lib::assetbundles::AssetFactory& assets_;
};

}  // namespace kq::adapters
