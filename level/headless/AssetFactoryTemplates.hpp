#pragma once
// The level's template instantiation through the context's asset factory: serves the headless
// views and the character manager (IGrulkTemplateFactory is the same interface) alike.
#include "foundation/assets/AssetFactory.hpp"
#include "level/headless/INamedTemplateFactory.hpp"

namespace kq::qb::bubbleshooter {

class AssetFactoryTemplates final : public INamedTemplateFactory {
public:
    using Inject = di::Deps<lib::assetbundles::AssetFactory&>;
    using Interfaces = di::Interfaces<INamedTemplateFactory>;
    explicit AssetFactoryTemplates(lib::assetbundles::AssetFactory& assetFactory) : assetFactory_(assetFactory) {}

    engine::GameObject* Instantiate(const std::string& assetName, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent) override {
        return assetFactory_.Instantiate(assetName, position, rotation, parent);
    }
    engine::GameObject* InstantiateUnder(const std::string& assetName, engine::Transform* parent) override {
        return assetFactory_.Instantiate(assetName, parent);
    }

private:
    lib::assetbundles::AssetFactory& assetFactory_;
};

}  // namespace kq::qb::bubbleshooter
