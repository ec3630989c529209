/*
 * Maps between the two enums through the spelling of their value names instead of a table, so
 * renaming a value in just one of them breaks the pair without a compile error.
 */
#include "level/enums/Extensions.hpp"

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter::enums {

namespace {
constexpr std::string_view kItem = "Item";

std::optional<lib::backend::ConsumableItem> ItemNamed(lib::rack::PowerUpType type, std::string_view suffix) {
    // Refused early so that "None" is never looked up as an item; likewise an unnamed value would
    // leave just the suffix to parse.
    if (type == lib::rack::PowerUpType::None) return std::nullopt;
    const std::string_view name = engine::EnumNames<lib::rack::PowerUpType>::Name(type);
    if (name.empty()) return std::nullopt;
    return engine::EnumNames<lib::backend::ConsumableItem>::Parse(std::string(name) + std::string(suffix));
}
}  // namespace

std::optional<lib::backend::ConsumableItem> Extensions::ToConsumableItem(PowerUpType powerUpType) {
    return ItemNamed(powerUpType, kItem);
}

std::optional<lib::backend::ConsumableItem> Extensions::ToConsumableItemSticker(PowerUpType powerUpType) {
    return ItemNamed(powerUpType, {});
}

lib::rack::PowerUpType Extensions::ToPowerUpType(ConsumableItem item) {
    // One left-to-right pass, as a text replace does.
    const std::string_view itemName = engine::EnumNames<ConsumableItem>::Name(item);
    // For "ColorBombItem" nine letters are copied, then "Item" is skipped at index 9, leaving
    // "ColorBomb".
    std::string name;
    for (std::size_t i = 0; i < itemName.size();) {
        if (itemName.substr(i, kItem.size()) == kItem) {
            i += kItem.size();
        } else {
            name += itemName[i++];
        }
    }
    return engine::EnumNames<PowerUpType>::Parse(name).value_or(PowerUpType::None);
}

bool Extensions::IsPowerUpSticker(ConsumableItem item) {
    // Both tests are needed: ColorBombItem also maps to ColorBomb, and only its name tells it from
    // the sticker.
    return ToPowerUpType(item) != PowerUpType::None &&
           engine::EnumNames<ConsumableItem>::Name(item).find(kItem) == std::string_view::npos;
}

}  // namespace kq::qb::bubbleshooter::enums
