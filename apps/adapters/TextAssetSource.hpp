#pragma once
// The level and funnel files, read as text assets through the context's asset factory.
#include "foundation/assets/AssetFactory.hpp"
#include "level/assets/ITextAssetSource.hpp"

namespace kq::adapters {

class TextAssetSource final : public qb::level::ITextAssetSource {
public:
    using Inject = di::Deps<lib::assetbundles::AssetFactory&>;
    using Interfaces = di::Interfaces<qb::level::ITextAssetSource>;
    explicit TextAssetSource(lib::assetbundles::AssetFactory& assets) : assets_(assets) {}

    std::optional<std::string> GetTextAsset(std::string_view name) const override {
        const auto text = assets_.GetAsset<lib::assetbundles::TextAsset>(std::string(name));
        if (!text) return std::nullopt;
        return *text;
    }

private:
    lib::assetbundles::AssetFactory& assets_;
};

}  // namespace kq::adapters
