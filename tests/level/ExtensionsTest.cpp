/*
 * Checks the conversions between consumable items and power-up types in both directions, the
 * comparer that lets a power-up type key a hash map, and the declaration of play signals on the
 * project and level buses. An item and a sticker share each power-up type, so the way back from a
 * type takes two separate functions.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "level/enums/Extensions.hpp"
#include "level/signals/LevelPlaySignals.hpp"

namespace {

using kq::lib::backend::ConsumableItem;
using kq::lib::rack::PowerUpType;
using kq::qb::bubbleshooter::enums::Extensions;
using kq::qb::bubbleshooter::enums::PowerUpTypeComparer;

// Items that are no power-up map to None and do not count as stickers, which includes LifeSticker
// despite its name.
TEST(PowerUpExtensions, EveryItemMapsToItsTypeAndOnlyStickersAreStickers) {
    struct Case {
        ConsumableItem item;
        PowerUpType type;
        bool sticker;
    };
    const Case cases[] = {
        {ConsumableItem::ColorBombItem, PowerUpType::ColorBomb, false},
        {ConsumableItem::ColorBomb, PowerUpType::ColorBomb, true},
        {ConsumableItem::ColorRemoverItem, PowerUpType::ColorRemover, false},
        {ConsumableItem::ColorRemover, PowerUpType::ColorRemover, true},
        {ConsumableItem::ClearVisibleRackItem, PowerUpType::ClearVisibleRack, false},
        {ConsumableItem::ClearVisibleRack, PowerUpType::ClearVisibleRack, true},
        {ConsumableItem::MultiMatcherItem, PowerUpType::MultiMatcher, false},
        {ConsumableItem::MultiMatcher, PowerUpType::MultiMatcher, true},
        {ConsumableItem::LifeSticker, PowerUpType::None, false},
        {ConsumableItem::unlimitedLives_short, PowerUpType::None, false},
        {ConsumableItem::unlimitedLives_very_long, PowerUpType::None, false},
    };
    for (const Case& c : cases) {
        // Puts the item's number into a failure message, since the loop runs the same checks for
        // every row.
        SCOPED_TRACE(static_cast<int>(c.item));
        EXPECT_EQ(Extensions::ToPowerUpType(c.item), c.type);
        EXPECT_EQ(Extensions::IsPowerUpSticker(c.item), c.sticker);
    }
}

TEST(PowerUpExtensions, TypesRoundTripThroughTheirItemAndSticker) {
    for (PowerUpType type : {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack,
                             PowerUpType::MultiMatcher}) {
        const auto item = Extensions::ToConsumableItem(type);
        const auto sticker = Extensions::ToConsumableItemSticker(type);
        // Both results are optional, so they are checked before being dereferenced; a failure here
        // ends the whole test.
        ASSERT_TRUE(item && sticker);
        EXPECT_NE(*item, *sticker);
        EXPECT_EQ(Extensions::ToPowerUpType(*item), type);
        EXPECT_EQ(Extensions::ToPowerUpType(*sticker), type);
        EXPECT_FALSE(Extensions::IsPowerUpSticker(*item));
        EXPECT_TRUE(Extensions::IsPowerUpSticker(*sticker));
    }
    EXPECT_EQ(Extensions::ToConsumableItem(PowerUpType::ColorBomb), ConsumableItem::ColorBombItem);
    EXPECT_EQ(Extensions::ToConsumableItemSticker(PowerUpType::MultiMatcher), ConsumableItem::MultiMatcher);
    // None has no item, so the result is an empty optional and not some default item.
    EXPECT_FALSE(Extensions::ToConsumableItem(PowerUpType::None));
}

TEST(PowerUpExtensions, ComparerKeysADictionary) {
    // The comparer is given twice because it supplies both the hash and the equality test.
    std::unordered_map<PowerUpType, int, PowerUpTypeComparer, PowerUpTypeComparer> scores;
    scores[PowerUpType::ColorBomb] = 5;
    scores[PowerUpType::ColorBomb] += 1;
    EXPECT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[PowerUpType::ColorBomb], 6);
    // The hash is the number of the enum value itself, 4 for MultiMatcher.
    EXPECT_EQ(PowerUpTypeComparer{}(PowerUpType::MultiMatcher), 4u);
}

TEST(LevelPlaySignals, EachSignalIsDeclaredOnItsOwnBus) {
    di::SignalBus project;
    // The level bus is built on the project bus, which therefore has to exist first.
    // BubbleLaunchedSignal must be known to both, while LauncherEntityLoaded must stay unknown to
    // the project.
    di::SignalBus level(project);
    namespace s = kq::lib::bubbleshooter::signals;
    s::DeclareProjectLevelPlaySignals(project);
    s::DeclareLevelPlaySignals(level);
    EXPECT_TRUE(project.IsDeclared<s::BubbleLaunchedSignal>());
    EXPECT_FALSE(project.IsDeclared<s::LauncherEntityLoaded>());
    EXPECT_TRUE(level.IsDeclared<s::BubbleLaunchedSignal>());
    EXPECT_TRUE(level.IsDeclared<s::EntityViewShotSignal>());
}

}  // namespace
