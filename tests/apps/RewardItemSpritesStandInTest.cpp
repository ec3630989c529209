// The reward items' pictures stand-in: one icon per item kind, none without an item.
#include <gtest/gtest.h>

#include <memory>

#include "apps/standins/RewardItemSpritesStandIn.hpp"

namespace {

namespace be = kq::lib::backend;
using Sprites = kq::standins::RewardItemSprites;

// The grulk item carries the character None and still gets its icon, so the item's kind decides
// and not its content. The lookup goes through the interface, and a null item must be answered
// with an empty name instead of being read.
TEST(RewardItemSpritesStandIn, EachItemKindHasItsIconAndNoItemNone) {
    const Sprites sprites;
    const be::GachaGrulkItem grulk(kq::qb::bubbleshooter::GrulkCharacter::None, 3);
    const be::GachaCurrencyItem coins(be::Currency::GE, 100);
    const be::GachaConsumableItem consumable(be::ConsumableItem::ColorBomb, 1);
    const kq::qb::level_ui::IRewardItemSprites& shown = sprites;
    EXPECT_EQ(shown.GetSprite(&grulk), Sprites::GrulkIcon);
    EXPECT_EQ(shown.GetSprite(&coins), Sprites::CurrencyIcon);
    EXPECT_EQ(shown.GetSprite(&consumable), Sprites::ConsumableIcon);
    EXPECT_EQ(shown.GetSprite(nullptr), "");
}

}  // namespace
