#pragma once
// Turns the content folder into the game's ten asset bundles and their version lists.
//
// content/<bundle name>/... holds a bundle's source files; each file is one asset named after
// the file without its extension. Several content folders may be given (the source's and the
// build's generated one); their bundle folders are merged. The packer writes the bundles twice with the same bytes:
// into the app files (their list marks every bundle as shipped with the app) and into the
// object store (the list marks none), plus the download service's configuration asset and the
// files of content/resources/ (what the game reads before any bundle is ready), copied as they are.
// Everything is checked before anything is written, so a refused pack leaves old output intact.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundlesList.hpp"

namespace kq::qb::tools {

struct PackSettings {
    std::vector<std::filesystem::path> contentDirs;
    std::filesystem::path appFilesDir;     // bundles and list go to <appFilesDir>/linux
    std::filesystem::path objectStoreDir;  // the folder the object store serves
    std::filesystem::path resourcesDir;    // receives "AssetBundleServiceConfiguration.asset" and content/resources/
    bool storeOnly = false;                // write only the object store's copy
    std::string bucket = "kinglequarry-drp";
    std::string environment = "store";
    std::int32_t versionRawNumber = 1700000;
    std::string endpoint;  // the object-store endpoint written into the configuration asset
};

struct PackResult {
    bool ok = false;
    std::string error;  // why the pack was refused
    lib::assetbundles::AssetBundlesList list;  // the object store's list (every entry not app-shipped)
};

// Folders of content/ that are read by path and never packed.
bool IsUnpackedContentFolder(const std::string& name);

// The object-store folder of a build's bundles: <root>/<bucket>/assetbundles/<environment>/linux/<version>.
std::filesystem::path ObjectStoreBundleFolder(const PackSettings& settings);

PackResult PackContent(const PackSettings& settings);

}  // namespace kq::qb::tools
