#pragma once
// The reward payloads the fly-to service stores and plays: coins, event collectibles, lives,
// village experience, power-ups, character stickers and on-screen objects. Amounts sum on a merge;
// maps add per key in insertion order; object lists append.
#include <memory>
#include <string>
#include <vector>

#include "board/PowerUpType.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "foundation/backend/GachaItem.hpp"
#include "foundation/collections/OrderedMap.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Transform.hpp"
#include "ui/doobering/IDooberPayload.hpp"

namespace qb::ui::doobering {

// A payload that is one amount: coins, collectibles, lives or experience.
template <class Self>
class AmountDooberPayload : public DooberPayload<Self> {
public:
    explicit AmountDooberPayload(int amount) : Amount(amount) {}
    int Amount;
    void Merge(const Self& other) { Amount += other.Amount; }
    std::string ToString() const final;
};

class CoinDooberPayload final : public AmountDooberPayload<CoinDooberPayload> {
public:
    using AmountDooberPayload::AmountDooberPayload;
    static constexpr const char* TextForm = "CoinDooberPayload->Amount: {0}";
};

class CollectiblesDooberPayload final : public AmountDooberPayload<CollectiblesDooberPayload> {
public:
    using AmountDooberPayload::AmountDooberPayload;
    static constexpr const char* TextForm = "CollectiblesDooberPayload->Amount: {0}";
};

class LifeDooberPayload final : public AmountDooberPayload<LifeDooberPayload> {
public:
    using AmountDooberPayload::AmountDooberPayload;
    static constexpr const char* TextForm = "LifeDooberPayload->Amount: {0}";
};

class XPDooberPayload final : public AmountDooberPayload<XPDooberPayload> {
public:
    using AmountDooberPayload::AmountDooberPayload;
    static constexpr const char* TextForm = "XPDooberPayload->Amount: {0}";
};

// A payload that counts per key, in the order the keys first came.
template <class Self, class Key>
class CountsDooberPayload : public DooberPayload<Self> {
public:
    using Counts = kq::lib::OrderedMap<Key, int>;
    void Merge(const Self& other) {
        for (const auto& [key, count] : other.Entries()) Entries()[key] += count;
    }
    std::string ToString() const final;

    Counts& Entries() { return static_cast<Self&>(*this).CountsOf(); }
    const Counts& Entries() const { return static_cast<const Self&>(*this).CountsOf(); }
};

class PowerUpDooberPayload final : public CountsDooberPayload<PowerUpDooberPayload, kq::lib::rack::PowerUpType> {
public:
    static constexpr const char* Prefix = "PowerUpDooberPayload->";
    static constexpr const char* EntryForm = "{0}: {1},";
    PowerUpDooberPayload(kq::lib::rack::PowerUpType powerUp, int amount) { PowerUps[powerUp] = amount; }
    Counts PowerUps;
    Counts& CountsOf() { return PowerUps; }
    const Counts& CountsOf() const { return PowerUps; }
    // One consumable item per entry (the power-up's usable item), in map order.
    std::vector<std::shared_ptr<kq::lib::backend::GachaItem>> ToGachaItemList() const;
};

class GrulkStickerDooberPayload final
    : public CountsDooberPayload<GrulkStickerDooberPayload, kq::qb::bubbleshooter::GrulkCharacter> {
public:
    static constexpr const char* Prefix = "StickerDooberPayload->";
    static constexpr const char* EntryForm = "{0}: {1}, ";
    GrulkStickerDooberPayload(kq::qb::bubbleshooter::GrulkCharacter character, int amount) { Stickers[character] = amount; }
    Counts Stickers;
    Counts& CountsOf() { return Stickers; }
    const Counts& CountsOf() const { return Stickers; }
    // One character item per entry, in map order.
    std::vector<std::shared_ptr<kq::lib::backend::GachaItem>> ToGachaItemList() const;
};

// On-screen objects that fly themselves; a kept payload flies only its objects still alive.
class TransformDooberPayload final : public DooberPayload<TransformDooberPayload> {
public:
    explicit TransformDooberPayload(engine::Transform& transform) { Transforms.emplace_back(transform); }
    std::vector<engine::ObjectRef<engine::Transform>> Transforms;
    void Merge(const TransformDooberPayload& other) {
        Transforms.insert(Transforms.end(), other.Transforms.begin(), other.Transforms.end());
    }
    std::string ToString() const final;
};

// Registers the seven payload classes under the full names data uses ("KQ.QB.UI.Doobering." and
// the class name).
void RegisterDooberPayloads(kq::lib::registry::ClassRegistry& registry);

}  // namespace qb::ui::doobering
