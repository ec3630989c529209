#pragma once
// The content bundles the build packed (build tree's appfiles/linux), opened once per test
// executable, with the game's class registry and the sources the level code reads them through.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/contexts/GameClasses.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/assets/ITextAssetSource.hpp"

namespace contenttest {

using kq::lib::assetbundles::AssetBundleFile;
using Json = kq::lib::serialization::Json;

inline std::filesystem::path PackedBundlesFolder() {
    return std::filesystem::path(QB_BINARY_DIR) / "appfiles" / "linux";
}

// One packed bundle; null (and a failed expectation in the caller) when the build has none.
inline std::shared_ptr<const AssetBundleFile> Bundle(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const AssetBundleFile>> opened;
    auto& bundle = opened[name];
    if (!bundle) bundle = AssetBundleFile::OpenFile(PackedBundlesFolder() / name);
    return bundle;
}

// The names of the packed bundles (every file of the folder but the version list), in order.
inline std::vector<std::string> PackedBundleNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(PackedBundlesFolder(), error)) {
        if (!file.path().has_extension()) names.push_back(file.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of the asset of that name in any packed bundle, or none: the source the game hands
// the texture library.
inline std::optional<std::vector<std::uint8_t>> PackedAssetBytes(const std::string& name) {
    static const std::vector<std::string> bundles = PackedBundleNames();
    for (const std::string& bundleName : bundles) {
        const auto bundle = Bundle(bundleName);
        if (const auto* entry = bundle ? bundle->Find(name) : nullptr) {
            const auto bytes = bundle->Bytes(*entry);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        }
    }
    return std::nullopt;
}

inline kq::lib::registry::ClassRegistry& GameClasses() {
    kq::lib::registry::ClassRegistry& classes = kq::lib::registry::ClassRegistry::Shared();
    kq::contexts::RegisterGameClasses(classes);
    return classes;
}

// Text assets of one bundle by name.
class BundleTextSource final : public kq::qb::level::ITextAssetSource {
public:
    explicit BundleTextSource(std::string bundle) : bundle_(std::move(bundle)) {}
    std::optional<std::string> GetTextAsset(std::string_view name) const override {
        const auto file = Bundle(bundle_);
        return file ? file->Text(name) : std::nullopt;
    }

private:
    std::string bundle_;
};

// Configuration records as the game serves them: the asset named after the class's short name.
class BundleConfigurationSource final : public kq::lib::configs::IConfigurationSource {
public:
    std::optional<Json> GetConfigurationData(std::string_view fullName) const override {
        fullName = fullName.substr(0, fullName.find(','));
        const std::string assetName(fullName.substr(fullName.rfind('.') + 1));
        const auto file = Bundle("commons_config");
        const auto text = file ? file->Text(assetName) : std::nullopt;
        if (!text) return std::nullopt;
        return Json::parse(*text, nullptr, false);
    }
};

// The parsed JSON of a configuration asset, or a discarded value.
inline Json ConfigJson(const std::string& assetName) {
    const auto file = Bundle("commons_config");
    const auto text = file ? file->Text(assetName) : std::nullopt;
    return text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
}

// The record of class T from its packed asset; nothing when the asset is missing or does not read.
template <class T>
std::optional<T> Config() {
    return kq::lib::configs::GetConfiguration<T>(BundleConfigurationSource{}, GameClasses());
}

}  // namespace contenttest
