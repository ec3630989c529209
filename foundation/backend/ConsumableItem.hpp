#pragma once
// The inventory items of the backend catalogue that the game consumes: the four power-ups as usable
// items ("...Item") and as stickers (named like the power-up), the unlimited-lives items and the life
// sticker. Each value's name is the catalogue item id.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::backend {

enum class ConsumableItem : std::int32_t {
    ClearVisibleRack = 0,
    ColorBomb = 1,
    ColorRemover = 2,
    MultiMatcher = 3,
    ClearVisibleRackItem = 4,
    ColorBombItem = 5,
    ColorRemoverItem = 6,
    MultiMatcherItem = 7,
    unlimitedLives_short = 8,
    unlimitedLives_medium = 9,
    unlimitedLives_long = 10,
    unlimitedLives_very_long = 11,
    LifeSticker = 12,
};
QB_ENUM_NAMES(ConsumableItem, ClearVisibleRack, ColorBomb, ColorRemover, MultiMatcher, ClearVisibleRackItem,
              ColorBombItem, ColorRemoverItem, MultiMatcherItem, unlimitedLives_short, unlimitedLives_medium,
              unlimitedLives_long, unlimitedLives_very_long, LifeSticker)

}  // namespace kq::lib::backend
