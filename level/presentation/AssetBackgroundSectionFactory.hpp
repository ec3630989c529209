#pragma once
// Background pieces made from the asset bundles' templates through the asset factory.
#include "foundation/assets/AssetFactory.hpp"
#include "level/presentation/IBackgroundSectionFactory.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class AssetBackgroundSectionFactory final : public IBackgroundSectionFactory {
public:
    using Inject = di::Deps<lib::assetbundles::AssetFactory&>;
    using Interfaces = di::Interfaces<IBackgroundSectionFactory>;

    explicit AssetBackgroundSectionFactory(lib::assetbundles::AssetFactory& assets) : assets_(assets) {}

    // A template that cannot be found logs an error and makes nothing.
    void InstantiateSection(const std::string& prefab, engine::Vector3 position) override;

private:
    lib::assetbundles::AssetFactory& assets_;
};

}  // namespace kq::qb::bubbleshooter
