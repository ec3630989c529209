#pragma once
// A granted reward, as chest and event results are turned into: the catalogue item id, currency
// code or character name, and the amount.
#include <string>

#include "foundation/GrulkCharacter.hpp"
#include "foundation/backend/ConsumableItem.hpp"
#include "foundation/backend/Currency.hpp"

namespace kq::lib::backend {

class GachaItem {
public:
    GachaItem(std::string itemId, int amount) : itemId_(std::move(itemId)), amount_(amount) {}
    virtual ~GachaItem() = default;
    const std::string& ItemId() const { return itemId_; }
    int Amount() const { return amount_; }

private:
    std::string itemId_;
    int amount_;
};

// Uses of a consumable item; the id is the item's name.
class GachaConsumableItem final : public GachaItem {
public:
    GachaConsumableItem(ConsumableItem item, int amount)
        : GachaItem(std::string(engine::EnumNames<ConsumableItem>::Name(item)), amount), item_(item) {}
    ConsumableItem Item() const { return item_; }

private:
    ConsumableItem item_;
};

// An amount of a currency; the id is the currency code.
class GachaCurrencyItem final : public GachaItem {
public:
    GachaCurrencyItem(backend::Currency currency, int amount)
        : GachaItem(std::string(engine::EnumNames<backend::Currency>::Name(currency)), amount), currency_(currency) {}
    backend::Currency Currency() const { return currency_; }

private:
    backend::Currency currency_;
};

// Stickers of a character; the id is the character's name.
class GachaGrulkItem final : public GachaItem {
public:
    GachaGrulkItem(qb::bubbleshooter::GrulkCharacter character, int amount)
        : GachaItem(std::string(engine::EnumNames<qb::bubbleshooter::GrulkCharacter>::Name(character)), amount),
          character_(character) {}
    qb::bubbleshooter::GrulkCharacter Character() const { return character_; }

private:
    qb::bubbleshooter::GrulkCharacter character_;
};

}  // namespace kq::lib::backend
