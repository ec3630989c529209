/*
 * Maps kind names to component classes and moves each class's text field to and from JSON. A
 * loader calls Create and then Read on the result; Write puts the kind beside the field, so the
 * saved object can go through Create again.
 */
#include "foundation/assetentities/AssetEntityComponent.hpp"

namespace kq::lib::assetentities {
namespace {

// An absent member leaves the field unchanged. An error gains the member's name here, so callers
// add only their own position.
void ReadText(const serialization::Json& data, const char* name, std::string& field) {
    const auto it = data.find(name);
    if (it == data.end()) return;
    try {
        serialization::JsonCodec<std::string>::Read(*it, field);
    } catch (const serialization::JsonReadError& e) {
        throw e.Within(name);
    }
}

}  // namespace

// Names must match exactly, including case. A new component class needs a line here, or
// AssetEntity::Read skips it as unknown.
std::shared_ptr<AssetEntityComponent> AssetEntityComponent::Create(std::string_view kind) {
    if (kind == ShopImage::KindName) return std::make_shared<ShopImage>();
    if (kind == ShopRewardImage::KindName) return std::make_shared<ShopRewardImage>();
    if (kind == ShopItemPrefab::KindName) return std::make_shared<ShopItemPrefab>();
    if (kind == DailyQuestRewardIcon::KindName) return std::make_shared<DailyQuestRewardIcon>();
    if (kind == CollectionEventRewardIcon::KindName) return std::make_shared<CollectionEventRewardIcon>();
    return nullptr;
}

void SpriteAssetEntityComponent::Read(const serialization::Json& data) { ReadText(data, "sprite", sprite); }

void SpriteAssetEntityComponent::Write(serialization::Json& data) const {
    data["kind"] = std::string(Kind());
    data["sprite"] = sprite;
}

void ShopItemPrefab::Read(const serialization::Json& data) { ReadText(data, "prefabName", prefabName); }

void ShopItemPrefab::Write(serialization::Json& data) const {
    data["kind"] = std::string(Kind());
    data["prefabName"] = prefabName;
}

}  // namespace kq::lib::assetentities
