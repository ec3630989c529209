#pragma once
// Names of assets and bundles. They become file names in the cache and the app files and
// parts of object-store keys, and a bundle's file list joins them with ",", so a name that
// could leave a folder or split a list is refused everywhere.
#include <string_view>

namespace kq::lib::assetbundles {

// True when the name is not empty and holds no "/", "\", "..", "," and no control character;
// "." alone is refused too (it names the folder itself).
bool IsValidAssetName(std::string_view name);

}  // namespace kq::lib::assetbundles
