#pragma once
// A loaded bundle: its checked file and the assets loaded from it. Assets are handed out under
// shared ownership, so one kept past Unload stays a valid object; the bundle itself answers
// nothing once unloaded.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "foundation/assets/AssetBundleFile.hpp"

namespace kq::lib::assetbundles {

// The three forms an asset is loaded as: a JSON asset as its parsed record, a text or JSON asset
// as its text, any asset as its bytes.
using TextAsset = std::string;
using BytesAsset = std::vector<std::uint8_t>;
using JsonAsset = nlohmann::json;

class AssetBundle {
public:
    explicit AssetBundle(std::shared_ptr<const AssetBundleFile> file);

    const std::string& Name() const { return name_; }
    bool IsUnloaded() const { return file_ == nullptr; }
    bool Contains(std::string_view assetName) const;

    // The asset as T (TextAsset, BytesAsset or JsonAsset), or null when the bundle has no such
    // asset of that form (or is unloaded). Each asset is read once and then shared.
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view assetName) {
        static_assert(std::is_same_v<T, TextAsset> || std::is_same_v<T, BytesAsset> || std::is_same_v<T, JsonAsset>,
                      "assets load as TextAsset, BytesAsset or JsonAsset");
        return std::static_pointer_cast<const T>(Load(assetName, std::type_index(typeid(T))));
    }

    // Drops the file and every loaded asset the bundle holds.
    void Unload();

private:
    std::shared_ptr<const void> Load(std::string_view assetName, std::type_index form);

    std::string name_;
    std::shared_ptr<const AssetBundleFile> file_;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> loaded_;
};

}  // namespace kq::lib::assetbundles
