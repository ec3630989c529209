/*
 * Serves the assets of one bundle file, converting each on first request and sharing the result
 * afterwards. LoadAsset passes the wanted type as a type_index and casts the untyped pointer from
 * Load back to it, so the object built here must be of exactly that type.
 */
#include "foundation/assets/AssetBundle.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {

// The name is declared before the file and so initialised first, while the pointer has not yet
// been moved from.
AssetBundle::AssetBundle(std::shared_ptr<const AssetBundleFile> file)
    : name_(file ? file->Name() : std::string()), file_(std::move(file)) {}

bool AssetBundle::Contains(std::string_view assetName) const { return file_ && file_->Find(assetName) != nullptr; }

void AssetBundle::Unload() {
    file_.reset();
    loaded_.clear();
}

std::shared_ptr<const void> AssetBundle::Load(std::string_view assetName, std::type_index form) {
    if (!file_) return nullptr;
    const AssetBundleFile::Entry* entry = file_->Find(assetName);
    if (entry == nullptr) return nullptr;
    // The form is part of the key: one asset loaded as text and as JSON gives two separate
    // objects.
    const auto key = std::make_pair(std::string(assetName), form);
    if (const auto it = loaded_.find(key); it != loaded_.end()) return it->second;

    const auto bytes = file_->Bytes(*entry);
    std::shared_ptr<const void> asset;
    if (form == std::type_index(typeid(BytesAsset))) {
        asset = std::make_shared<const BytesAsset>(bytes.begin(), bytes.end());
    } else if (form == std::type_index(typeid(TextAsset))) {
        if (entry->kind == AssetKind::Bytes) return nullptr;
        asset = std::make_shared<const TextAsset>(bytes.begin(), bytes.end());
    } else {
        if (entry->kind != AssetKind::Json) return nullptr;
        // Parsing without exceptions marks bad input as discarded. The failure is not remembered,
        // so a later request parses and logs again.
        auto json = JsonAsset::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (json.is_discarded()) {
            engine::Log::Error("Asset '" + std::string(assetName) + "' of bundle '" + name_ + "' is not valid JSON");
            return nullptr;
        }
        asset = std::make_shared<const JsonAsset>(std::move(json));
    }
    loaded_.emplace(key, asset);
    return asset;
}

}  // namespace kq::lib::assetbundles
