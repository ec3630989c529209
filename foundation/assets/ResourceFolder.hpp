#pragma once
// The resources folder: what the game shows before any bundle is ready (the bootstrap storyboard,
// its root screen's template), written there by the packer from each content folder's resources/.
// An asset called "Name" is the file "Name.json" in the folder. Each asset is read once and then
// shared, like a bundle's; a name that is no valid asset name, or a file that is missing, gives
// nothing without a log (the caller goes on to the bundles).
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "foundation/assets/AssetBundle.hpp"

namespace kq::lib::assetbundles {

class ResourceFolder {
public:
    explicit ResourceFolder(std::string folder) : folder_(std::move(folder)) {}

    const std::string& Folder() const { return folder_; }

    // The resource as T (TextAsset, BytesAsset or JsonAsset), or null. A file that is no JSON
    // gives no JsonAsset (logged as an error: a resource is authored content).
    template <class T>
    std::shared_ptr<const T> Load(const std::string& assetName) const {
        static_assert(std::is_same_v<T, TextAsset> || std::is_same_v<T, BytesAsset> || std::is_same_v<T, JsonAsset>,
                      "resources load as TextAsset, BytesAsset or JsonAsset");
        return std::static_pointer_cast<const T>(Load(assetName, std::type_index(typeid(T))));
    }

private:
    std::shared_ptr<const void> Load(const std::string& assetName, std::type_index form) const;

    std::string folder_;
    mutable std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> loaded_;
};

}  // namespace kq::lib::assetbundles
