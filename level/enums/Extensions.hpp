#pragma once
// Conversions between power-up types and the inventory items that carry them, by value names: the
// usable item is the type's name with "Item" appended, the sticker is named exactly like the type.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "board/PowerUpType.hpp"
#include "foundation/backend/ConsumableItem.hpp"

namespace kq::qb::bubbleshooter::enums {

class Extensions {
public:
    using PowerUpType = lib::rack::PowerUpType;
    using ConsumableItem = lib::backend::ConsumableItem;

    // The usable item of a power-up (ColorBomb -> ColorBombItem). Defined for the four power-ups;
    // None has no item and gives nothing.
    static std::optional<ConsumableItem> ToConsumableItem(PowerUpType powerUpType);
    // The sticker of a power-up (ColorBomb -> ColorBomb); nothing for None.
    static std::optional<ConsumableItem> ToConsumableItemSticker(PowerUpType powerUpType);
    // The type named by the item's name with every "Item" removed; None when no type has that name.
    static PowerUpType ToPowerUpType(ConsumableItem item);
    // True for a power-up's sticker: it maps to a power-up and its name holds no "Item".
    static bool IsPowerUpSticker(ConsumableItem item);
};

// Equality of power-up keys by value; the hash is the value.
struct PowerUpTypeComparer {
    bool operator()(lib::rack::PowerUpType a, lib::rack::PowerUpType b) const { return a == b; }
    std::size_t operator()(lib::rack::PowerUpType value) const { return static_cast<std::size_t>(value); }
};

}  // namespace kq::qb::bubbleshooter::enums
