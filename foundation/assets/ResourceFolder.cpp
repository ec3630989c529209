/*
 * Loads an asset from the file "<name>.json" in one folder, in the form the caller names by type,
 * and keeps the result. The key is the name together with the form, so one file read as text and
 * as JSON makes two entries. Later calls share the kept object and do not notice a changed file,
 * while a failed load is tried again next time.
 */
#include "foundation/assets/ResourceFolder.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "foundation/assets/AssetName.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {

namespace {

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::error_code error;
    // Also turns away a folder of that name, and a filesystem error counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The result carries no type, so the caller must cast it back to exactly the type given as form.
// Any form other than TextAsset and BytesAsset is built as a JsonAsset.
std::shared_ptr<const void> ResourceFolder::Load(const std::string& assetName, std::type_index form) const {
    if (folder_.empty() || !IsValidAssetName(assetName)) return nullptr;
    const auto key = std::make_pair(assetName, form);
    if (const auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    const auto text = ReadWhole(std::filesystem::path(folder_) / (assetName + ".json"));
    if (!text) return nullptr;  // not kept: the packer may write the folder later in the run
    std::shared_ptr<const void> asset;
    if (form == std::type_index(typeid(TextAsset))) {
        asset = std::make_shared<const TextAsset>(*text);
    } else if (form == std::type_index(typeid(BytesAsset))) {
        asset = std::make_shared<const BytesAsset>(text->begin(), text->end());
    } else {
        auto json = JsonAsset::parse(*text, nullptr, false);
        if (json.is_discarded()) {
            engine::Log::Error("Resource '" + assetName + "' in " + folder_ + " is not valid JSON");
            return nullptr;
        }
        asset = std::make_shared<const JsonAsset>(std::move(json));
    }
    loaded_.emplace(key, asset);
    return asset;
}

}  // namespace kq::lib::assetbundles
