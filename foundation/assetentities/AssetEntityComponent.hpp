#pragma once
// The typed parts of an asset entity. In an authored collection each component is a JSON object
// whose "kind" names its class, with the class's fields beside it:
//     {"kind": "ShopImage", "sprite": "coins_pack_small"}
//     {"kind": "ShopItemPrefab", "prefabName": "ShopEntryCoins"}
// Pictures are asset names of PNG assets and templates asset names of template assets, both
// loaded through the asset factory by whoever shows them.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/serialization/JsonCodec.hpp"

namespace kq::lib::assetentities {

class AssetEntityComponent {
public:
    virtual ~AssetEntityComponent() = default;
    // The kind as authored data names it.
    virtual std::string_view Kind() const = 0;
    // Reads the members present (a value of the wrong type throws serialization::JsonReadError).
    virtual void Read(const serialization::Json& data) = 0;
    // Writes the kind and the fields.
    virtual void Write(serialization::Json& data) const = 0;

    // A new component of the named kind, or null for a kind that does not exist.
    static std::shared_ptr<AssetEntityComponent> Create(std::string_view kind);
};

// A component that is one picture.
class SpriteAssetEntityComponent : public AssetEntityComponent {
public:
    const std::string& Sprite() const { return sprite; }
    void Read(const serialization::Json& data) override;
    void Write(serialization::Json& data) const override;

    std::string sprite;
};

// The picture of a shop item.
class ShopImage final : public SpriteAssetEntityComponent {
public:
    static constexpr std::string_view KindName = "ShopImage";
    std::string_view Kind() const override { return KindName; }
};

// The picture of an item granted by a shop item.
class ShopRewardImage final : public SpriteAssetEntityComponent {
public:
    static constexpr std::string_view KindName = "ShopRewardImage";
    std::string_view Kind() const override { return KindName; }
};

// The icon of a daily-quest reward.
class DailyQuestRewardIcon final : public SpriteAssetEntityComponent {
public:
    static constexpr std::string_view KindName = "DailyQuestRewardIcon";
    std::string_view Kind() const override { return KindName; }
};

// The icon of a collection-event reward.
class CollectionEventRewardIcon final : public SpriteAssetEntityComponent {
public:
    static constexpr std::string_view KindName = "CollectionEventRewardIcon";
    std::string_view Kind() const override { return KindName; }
};

// The asset name of the template that shows a shop item.
class ShopItemPrefab final : public AssetEntityComponent {
public:
    static constexpr std::string_view KindName = "ShopItemPrefab";
    std::string_view Kind() const override { return KindName; }
    const std::string& PrefabName() const { return prefabName; }
    void Read(const serialization::Json& data) override;
    void Write(serialization::Json& data) const override;

    std::string prefabName;
};

}  // namespace kq::lib::assetentities
